// The network-or-local screen's behaviour: which half was clicked.
#include "game/frontend/NetOrLocalDlg.h"

#include "platform/KeyCodes.h"

namespace gv {

void CNetOrLocalDlg::OnKey(ScreenHost& host, int key) {
  if (key == vk::kEscape) host.Close(kResultCancel);
}

void CNetOrLocalDlg::OnClick(ScreenHost& host, int x, int /*y*/, bool right) {
  if (right) return;
  if (x >= 0 && x <= kNetworkLastX) {
    choice = kNetwork;
    host.Close(kResultOk);
    return;
  }
  choice = kLocal;
  host.Close(kResultOk);
}

}  // namespace gv
