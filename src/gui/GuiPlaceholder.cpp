// The widget library grows here; this unit keeps it non-empty until then.
namespace zorv::gui {
int guiLibraryVersion() { return 1; }
} // namespace zorv::gui
