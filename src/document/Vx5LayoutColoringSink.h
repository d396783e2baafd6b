// The colouring of a text shown by its layout managers: the marks are temporary attributes of
// every layout manager of the text, read from the first.
#pragma once

#include "coloring/Vx5ColoringSink.h"

#include <vector>

namespace platform {
class LayoutManager;
class TextStorage;
} // namespace platform

class Vx5LayoutColoringSink : public Vx5ColoringSink
{
public:
    explicit Vx5LayoutColoringSink(const platform::TextStorage &storage);

    bool isShown() const override;
    QString colorAttributeName() const override;
    qsizetype length() const override;
    QChar characterAt(qsizetype index) const override;
    QStringView textFrom(qsizetype location) const override;
    void enumerateTextAttributes(platform::Range span, const RunVisitor &visit) const override;
    platform::Attributes shownAt(qsizetype index, platform::Range *run) const override;
    void enumerateShown(platform::Range span, const RunVisitor &visit) const override;
    void replaceSpan(platform::Range span, const platform::AttributeRuns &runs) override;
    void clearSpan(platform::Range span) override;

private:
    const platform::TextStorage &m_storage;
    std::vector<platform::LayoutManager *> m_layoutManagers;
};
