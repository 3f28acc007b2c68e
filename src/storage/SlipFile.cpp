/*
 * Reads a slip file and shows a failed read's message; the result returns either way.
 */
#include "storage/SlipFile.h"

#include "core/Prompt.h"

SlipReadResult OpenSlipFile(const QString &path, SlipDocument &doc)
{
    const SlipReadResult result = ReadSlipFile(path, doc);
    if (!result.ok) prompts().ask(AppTitle(), result.message(), PromptIcon::None, PromptButtons::Ok);
    return result;
}
