// vx_picture_memory FILE…: reads each file (or package folder) with the editor's rich readers
// and decodes every attachment as laying the text out does, keeping every text until the end;
// prints per file: path, attachment uses, distinct decoded pictures, whether the read is lossy.
// Run it under /usr/bin/time -v for the peak memory (bench/make_picture_reuse.py makes files).
#include "fileio/Vx5RichTextReaders.h"
#include "platform/text/RichTextAttributes.h"

#include <QFile>
#include <QGuiApplication>
#include <QSet>

#include <cstdio>
#include <list>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vx_picture_memory FILE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Vx5RichTextReaders readers;
    std::list<RichTextRead> kept;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile file(path);
        const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        kept.push_back(readers.readRichText(path, contents, -1));
        const RichTextRead &read = kept.back();
        int uses = 0;
        QSet<qint64> pictures;
        for (qsizetype at = 0; at < read.attributedText.length(); ++at) {
            if (read.attributedText.characterAt(at) != platform::AttachmentCharacter)
                continue;
            ++uses;
            const QVariant value =
                read.attributedText.attributeAt(platform::AttachmentAttributeName, at);
            const QImage picture = value.value<platform::TextAttachment>().picture();
            if (!picture.isNull())
                pictures.insert(picture.cacheKey());
        }
        std::printf("%s\tok=%d\tuses=%d\tdecoded=%lld\tlossy=%d\t%s\n", argv[i], int(read.ok), uses,
                    static_cast<long long>(pictures.size()),
                    int(read.documentAttributes.value(QStringLiteral("Converted")).toInt() < 0),
                    qPrintable(read.fault));
        std::fflush(stdout);
    }
    return 0;
}
