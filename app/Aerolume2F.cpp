/*
 * A preview form that embeds itself in the host window named on the command line, fills its client
 * area, and closes when the host's native messages say the preview ends.
 */
#include "Aerolume2F.h"

#include "Platform.h"

#include <QPoint>
#include <QSize>

#include <cstdint>

Aerolume2F::Aerolume2F(int *hostWindow, QWidget *parent)
    : QtBalloons(parent),
      embedded(false)
{
    // Window handles travel on the command line as signed 32-bit numbers.
    const auto host = static_cast<Platform::WindowHandle>(static_cast<std::intptr_t>(*hostWindow));
    Platform::ClientSize hostClient{};
    embedded = Platform::embed(winId(), host, &hostClient);
    if (!embedded)
        return;
    move(QPoint(0, 0));
    resize(QSize(hostClient.width, hostClient.height));
}

Aerolume2F::~Aerolume2F() = default;

bool Aerolume2F::isEmbedded() const
{
    return embedded;
}

bool Aerolume2F::nativeEvent(const QByteArray &eventType, void *message, long *)
{
    // Returning false lets Qt handle every other message as usual.
    if (!Platform::endsPreview(eventType.constData(), message))
        return false;
    close();
    return true;
}
