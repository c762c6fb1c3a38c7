#pragma once

class QObject;

namespace zorv::net {
class VersionCheckSocket;
}

namespace zorv::gui {

class ChildWindows;
class Interaction;

// The start-up version check with its window: when autoCheck is on, sends the
// request and shows NewVersionAvailWindow if the site announces a newer build.
// The window is kept by owner. Returns the running socket (it deletes itself
// when done; keep it in a QPointer), or nullptr when autoCheck is off and
// nothing was sent.
net::VersionCheckSocket *StartVersionLookup(bool autoCheck, Interaction &ui, ChildWindows &owner,
                                            QObject *parent = nullptr);

} // namespace zorv::gui
