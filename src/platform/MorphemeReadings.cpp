/*
 * Rewrites Japanese text by running it through one shared MeCab tagger and copying its nodes'
 * readings, or their original bytes, into a new string. The tagger and its state flag are guarded
 * by a single mutex. Finalizing resets both, so a later request makes a new tagger.
 */
#include "platform/MorphemeReadings.h"

#include <QByteArray>
#include <QDebug>

#include <mecab.h>

#include <mutex>

namespace platform {

namespace {
std::mutex taggerMutex;
mecab_t *sharedTagger = nullptr;
bool triedTagger = false;

// The caller must hold taggerMutex.
mecab_t *tagger()
{
    if (!triedTagger) {
        // Set before the attempt, so a failed creation is not retried on each call.
        triedTagger = true;
        sharedTagger = mecab_new2("");
        if (!sharedTagger)
            qWarning() << "No Japanese morpheme analysis; readings stay as written:"
                       << mecab_strerror(nullptr);
    }
    return sharedTagger;
}

// The eighth feature of a node, when it has one.
QByteArray readingOf(const mecab_node_t *node)
{
    const QList<QByteArray> features = QByteArray(node->feature).split(',');
    if (features.size() < 8 || features.at(7) == "*" || features.at(7).isEmpty())
        return {};
    return features.at(7);
}
} // namespace

QString MorphemeReadings::katakanaReadings(QStringView text)
{
    if (text.isEmpty())
        return text.toString();
    const QByteArray source = text.toUtf8();
    // Held until the walk is over, because the nodes belong to the shared tagger and the next
    // parse reuses them.
    std::lock_guard lock(taggerMutex);
    mecab_t *analysis = tagger();
    if (!analysis)
        return text.toString();
    const mecab_node_t *node = mecab_sparse_tonode2(analysis, source.constData(), source.size());
    if (!node)
        return text.toString();
    QByteArray result;
    const char *copied = source.constData(); // the source up to here is in result
    for (; node; node = node->next) {
        // Skips the sentence's begin and end markers, which stand for no text.
        if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE)
            continue;
        // Node surfaces point into source, so this copies what MeCab skipped between two
        // morphemes, such as spaces.
        result.append(copied, node->surface - copied);
        const QByteArray reading = readingOf(node);
        if (reading.isEmpty())
            result.append(node->surface, node->length);
        else
            result.append(reading);
        copied = node->surface + node->length;
    }
    result.append(copied, source.constData() + source.size() - copied);
    return QString::fromUtf8(result);
}

bool MorphemeReadings::isAvailable()
{
    std::lock_guard lock(taggerMutex);
    return tagger() != nullptr;
}

void MorphemeReadings::finalize()
{
    std::lock_guard lock(taggerMutex);
    if (sharedTagger)
        mecab_destroy(sharedTagger);
    sharedTagger = nullptr;
    triedTagger = false;
}

} // namespace platform
