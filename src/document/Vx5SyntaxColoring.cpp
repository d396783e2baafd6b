#include "document/Vx5SyntaxColoring.h"

namespace {
std::unique_ptr<Vx5SyntaxColoring> &sharedColoring()
{
    static std::unique_ptr<Vx5SyntaxColoring> coloring = std::make_unique<Vx5SyntaxColoring>();
    return coloring;
}
} // namespace

std::optional<QString> Vx5SyntaxColoring::coloringSyntaxNameFor(const QString &) const
{
    return std::nullopt;
}

bool Vx5SyntaxColoring::isContinous(const QString &) const
{
    return false;
}

void Vx5SyntaxColoring::doColoring(Vx5Document *, platform::Range, const QString &) {}

Vx5SyntaxColoring &Vx5SyntaxColoring::shared()
{
    return *sharedColoring();
}

void Vx5SyntaxColoring::setShared(std::unique_ptr<Vx5SyntaxColoring> coloring)
{
    sharedColoring() = coloring ? std::move(coloring) : std::make_unique<Vx5SyntaxColoring>();
}
