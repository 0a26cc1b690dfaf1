#ifndef KESTRANE_LINK_WHICH_H
#define KESTRANE_LINK_WHICH_H

// The four small numbers that say which module family and which link, named once. The numbers
// themselves are what settings files, the connection dialog's combo and outside callers carry;
// they are turned into names here and nowhere else.

// The active protocol family; its number is the stored "active module" and the menu index.
enum class Family { Borv = 0, Tamrek = 1, TamrekC = 2, Unknown = -1 };

// Which links are open; its number is the connection dialog's combo index.
enum class LinkKind { Uart = 0, Tcp = 1, UsbTmc = 2, UartAndTcp = 3, Unknown = -1 };

// The one link a command goes out on.
enum class Link { Serial = 1, Tcp = 2, UsbTmc = 3, None = 0 };

// Where the current command wants to go: a fixed link, or the one the link kind names.
enum class Route { Serial = 0, Tcp = 1, ByLinkKind = 4 };

namespace which {

constexpr Family family(int number) {
    return number >= 0 && number <= 2 ? static_cast<Family>(number) : Family::Unknown;
}
constexpr int number(Family family) { return static_cast<int>(family); }
// Both TAMREK variants share one wire format and differ in the module kind only.
constexpr bool isTamrek(Family family) {
    return family == Family::Tamrek || family == Family::TamrekC;
}

constexpr LinkKind linkKind(int number) {
    return number >= 0 && number <= 3 ? static_cast<LinkKind>(number) : LinkKind::Unknown;
}
constexpr int number(LinkKind kind) { return static_cast<int>(kind); }
constexpr bool hasSerial(LinkKind kind) {
    return kind == LinkKind::Uart || kind == LinkKind::UartAndTcp;
}
constexpr bool hasTcp(LinkKind kind) {
    return kind == LinkKind::Tcp || kind == LinkKind::UartAndTcp;
}

constexpr Link link(int number) {
    return number >= 1 && number <= 3 ? static_cast<Link>(number) : Link::None;
}
constexpr int number(Link link) { return static_cast<int>(link); }

constexpr Route route(int number) {
    return number == 0 ? Route::Serial : number == 4 ? Route::ByLinkKind : Route::Tcp;
}
constexpr int number(Route route) { return static_cast<int>(route); }

// The link a route takes: by link kind, a BORV command goes over the link the kind names and
// over TCP when both serial and TCP are open; anything unnamed goes over TCP.
constexpr Link linkFor(Route route, LinkKind kind) {
    if (route == Route::Serial)
        return Link::Serial;
    if (route == Route::ByLinkKind) {
        if (kind == LinkKind::Uart)
            return Link::Serial;
        if (kind == LinkKind::UsbTmc)
            return Link::UsbTmc;
    }
    return Link::Tcp;
}

} // namespace which

#endif
