/*
 * Starts the net layer's version check and ties its answer to the window that announces it.
 */
#include "VersionLookup.h"

#include "NewVersionAvailWindow.h"
#include "net/VersionCheckSocket.h"

namespace zorv::gui {

net::VersionCheckSocket *StartVersionLookup(bool autoCheck, Interaction &ui, ChildWindows &owner, QObject *parent) {
    net::VersionCheckSocket *socket = net::StartVersionLookup(autoCheck, parent);
    // The lambda holds ui and owner by reference, so both must outlive the socket.
    if (socket)
        QObject::connect(socket, &net::VersionCheckSocket::VersionInfoReady, socket,
                         [&ui, &owner](int) { NewVersionAvailWindow::showIn(owner, ui); });
    return socket;
}

} // namespace zorv::gui
