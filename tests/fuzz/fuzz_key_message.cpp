// Key messages as they arrive on the channel, in pieces.
#include "FuzzInput.h"

#include "platform/KeyMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    QByteArray buffer;
    const QByteArray input = fuzz::bytes(data, size);
    // The first byte gives the piece size, as the socket may hand the bytes over in any pieces.
    const qsizetype piece = size > 0 ? qsizetype(data[0] % 16) + 1 : 1;
    for (qsizetype at = 1; at < input.size(); at += piece) {
        buffer += input.mid(at, piece);
        TakeKeyMessages(buffer);
    }
    return 0;
}
