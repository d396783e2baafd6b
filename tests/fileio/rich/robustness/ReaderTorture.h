// Feeds a reader damaged copies of a good file: the file cut at every byte (spaced out past a
// bound) and copies with bytes flipped at places a fixed seed chooses. Each read must answer,
// and a refused one must say why; the sanitizer build (scripts/test --sanitize) catches what
// goes wrong inside. Needs nothing but the readers, so it builds in that build too.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <random>

namespace torture {

// Answers whether the bytes were read; fills fault when not.
using Reader = std::function<bool(const QByteArray &bytes, QString *fault)>;

struct Tally
{
    int reads = 0;
    int readable = 0;
    int refusedWithoutReason = 0; // should stay 0
};

// Every prefix of the file up to maximumCuts cuts, evenly spaced beyond that.
inline Tally cutAtEveryByte(const QByteArray &good, const Reader &read, int maximumCuts = 2048)
{
    Tally tally;
    const qsizetype step = std::max<qsizetype>(1, good.size() / maximumCuts);
    for (qsizetype cut = 0; cut < good.size(); cut += step) {
        QString fault;
        const bool ok = read(good.left(cut), &fault);
        ++tally.reads;
        tally.readable += ok;
        tally.refusedWithoutReason += !ok && fault.isEmpty();
    }
    return tally;
}

// `copies` copies, each with 1 to 8 bytes set to random values.
inline Tally flipBytes(const QByteArray &good, const Reader &read, int copies = 400,
                       quint32 seed = 20261217)
{
    Tally tally;
    if (good.isEmpty())
        return tally;
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> place(0, good.size() - 1);
    std::uniform_int_distribution<int> count(1, 8), value(0, 255);
    for (int copy = 0; copy < copies; ++copy) {
        QByteArray damaged = good;
        for (int flips = count(random); flips > 0; --flips)
            damaged[place(random)] = char(value(random));
        QString fault;
        const bool ok = read(damaged, &fault);
        ++tally.reads;
        tally.readable += ok;
        tally.refusedWithoutReason += !ok && fault.isEmpty();
    }
    return tally;
}

} // namespace torture
