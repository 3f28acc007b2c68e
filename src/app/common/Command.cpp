/*
 * Turns a Command into its enumerator name through Qt's meta-enum registration.
 */
#include "app/common/Command.h"

#include <QMetaEnum>

namespace Commands {

QString commandName(Command command)
{
    return QString::fromLatin1(QMetaEnum::fromType<Command>().valueToKey(static_cast<int>(command)));
}

} // namespace Commands
