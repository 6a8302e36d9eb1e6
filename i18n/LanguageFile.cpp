/*
 * Reads and writes language files, in which the first line is the language's name and every
 * further line is one text. The bytes are decoded as UTF-8, or as Windows-1252 if they are not
 * valid UTF-8, and split at LF with any CR dropped. Writing joins the name and the texts with CR
 * LF and encodes them as UTF-8, so a parsed language reads back the same. FindFile searches a
 * folder tree for matching files, and Code maps a language name to its short code.
 */
#include "i18n/LanguageFile.h"

#include "db/FileIO.h"
#include "exchange/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <map>

// Looks up the trimmed, lowercased name in a fixed table; for example, " Svenska " gives "sv", and
// an unknown name gives an empty string.
QString TLanguage::Code() const {
    static const std::map<QString, QString> Codes = {
        {QStringLiteral("svenska"), QStringLiteral("sv")}, {QStringLiteral("swedish"), QStringLiteral("sv")},
        {QStringLiteral("english"), QStringLiteral("en")}, {QStringLiteral("engelska"), QStringLiteral("en")},
        {QStringLiteral("suomi"), QStringLiteral("fi")},   {QStringLiteral("finska"), QStringLiteral("fi")},
        {QStringLiteral("finnish"), QStringLiteral("fi")}, {QStringLiteral("deutsch"), QStringLiteral("de")},
        {QStringLiteral("norsk"), QStringLiteral("nb")},   {QStringLiteral("dansk"), QStringLiteral("da")},
    };
    const auto It = Codes.find(FName.trimmed().toLower());
    return It == Codes.end() ? QString() : It->second;
}

namespace bvi18n {

QStringList DecodeLanguageLines(const QByteArray& Bytes) {
    QByteArray Data = Bytes;
    if (Data.startsWith("\xEF\xBB\xBF")) {
        Data.remove(0, 3);
    }
    // One byte order mark is the file's; Qt's decoder would take a second
    // one away too, which then is text.
    QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString Text = Utf8.decode(Data);
    // One invalid UTF-8 sequence anywhere makes the whole file decode as Windows-1252.
    if (Utf8.hasError()) {
        const std::string Converted = Cp1252ToUtf8(std::string_view(Data.constData(), size_t(Data.size())));
        Text = QString::fromUtf8(Converted.data(), qsizetype(Converted.size()));
    }
    // For example, "A\r\nB\r\n" splits into "A\r", "B\r" and "". The empty last item is dropped
    // and the CRs are chopped, which leaves "A" and "B".
    QStringList Lines = Text.split(QLatin1Char('\n'));
    // The line end of the last line does not open another one.
    if (!Lines.isEmpty() && Lines.last().isEmpty()) {
        Lines.removeLast();
    }
    for (QString& L : Lines) {
        if (L.endsWith(QLatin1Char('\r'))) {
            L.chop(1);
        }
    }
    return Lines;
}

// Returns false with Qt's error text when the file cannot be opened or read; otherwise fills
// Language and records the path.
bool ReadLanguageFile(const QString& Path, TLanguage& Language, QString& Error) {
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly)) {
        Error = F.errorString();
        return false;
    }
    const QByteArray Bytes = F.readAll();
    if (F.error() != QFileDevice::NoError) {
        Error = F.errorString();
        return false;
    }
    Language = ParseLanguageFile(Bytes);
    Language.Path = Path;
    return true;
}

TLanguage ParseLanguageFile(const QByteArray& Bytes) {
    QStringList Lines = DecodeLanguageLines(Bytes);
    // Empty bytes give an empty name and no texts.
    const QString Name = Lines.isEmpty() ? QString() : Lines.takeFirst();
    return TLanguage(Name, Lines);
}

QByteArray LanguageFileBytes(const TLanguage& Language) {
    // Every line, the last included, ends in CR LF; the reader drops the empty item this leaves at
    // the end.
    QString Text = Language.Name() + QStringLiteral("\r\n");
    for (const QString& T : Language.Texts()) {
        Text += T;
        Text += QStringLiteral("\r\n");
    }
    // A name that starts with U+FEFF gets a byte order mark before it,
    // which the reader takes away, so that the name is read as it was.
    if (Text.startsWith(QChar(0xFEFF))) {
        Text.prepend(QChar(0xFEFF));
    }
    return Text.toUtf8();
}

void WriteLanguageFile(const QString& Path, const TLanguage& Language) {
    const QByteArray Bytes = LanguageFileBytes(Language);
    WriteFileAtomically(Path.toStdString(), std::string_view(Bytes.constData(), size_t(Bytes.size())),
                        TWriteMode::Replace);
}

QStringList FindFile(const QString& Pattern) {
    const QFileInfo Info(Pattern);
    const QString Filter = Info.fileName();
    QStringList Found;
    std::vector<QString> Folders{Info.path()};
    QSet<QString> Seen; // a linked folder that loops back is searched once
    // Each folder's own files first, then its subfolders in turn.
    for (size_t I = 0; I < Folders.size(); ++I) {
        const QDir Dir(Folders[I]);
        const QString Canonical = QFileInfo(Folders[I]).canonicalFilePath();
        // A folder whose canonical path cannot be found is skipped.
        if (Canonical.isEmpty() || Seen.contains(Canonical)) {
            continue;
        }
        Seen.insert(Canonical);
        for (const QFileInfo& F : Dir.entryInfoList({Filter}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
            Found << F.absoluteFilePath();
        }
        std::vector<QString> Sub;
        for (const QFileInfo& D : Dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            Sub.push_back(D.absoluteFilePath());
        }
        // Putting the subfolders right after the current folder searches each subtree completely
        // before its next sibling.
        Folders.insert(Folders.begin() + std::ptrdiff_t(I) + 1, Sub.begin(), Sub.end());
    }
    return Found;
}

} // namespace bvi18n
