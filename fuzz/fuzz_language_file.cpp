// Fuzzes the language-file reader (the decoding as UTF-8 or Windows-1252
// and the split into the name and the texts): every language it reads must
// be written and read back unchanged, as the remembered language is.
#include "FuzzCommon.h"

#include "i18n/LanguageFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const TLanguage L = bvi18n::ParseLanguageFile(Bytes);
    for (const QString& T : L.Texts())
        BV_FUZZ_CHECK(!T.contains(QLatin1Char('\n')));
    (void)L.Code();
    const TLanguage Back = bvi18n::ParseLanguageFile(bvi18n::LanguageFileBytes(L));
    BV_FUZZ_CHECK(Back.Name() == L.Name());
    BV_FUZZ_CHECK(Back.Texts() == L.Texts());
    return 0;
}
