// The address book file as found on a shared folder: any bytes, read, then written back with one more entry
// and read again. What is read must survive the round trip.
#include "FuzzInput.h"

#include "addressbook/AddressBook.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::writeInput(data, size, QStringLiteral("住所録.csv"));
    AddressBook book(path);
    if (!book.load()) return 0;
    const QList<AddressRecord> read = book.records();
    AddressRecord extra;
    extra.name = QStringLiteral("追加");
    if (book.commit({AddressEdit::Kind::Add, {extra}}) != AddressBook::Outcome::Saved) return 0;
    AddressBook again(path);
    if (!again.load() || !again.problems().isEmpty() || again.records().size() != read.size() + 1) std::abort();
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (!(again.records().at(i) == read.at(i))) std::abort();
    }
    return 0;
}
