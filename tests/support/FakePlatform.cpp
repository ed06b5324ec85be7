// Recording fakes of the platform for the tests.
#include "support/FakePlatform.h"

#include <algorithm>

namespace gv::test {

int FakeScreen::PictureAt(int x, int y) const {
  for (auto it = ops.rbegin(); it != ops.rend(); ++it)
    if ((it->kind == DrawOp::Picture || it->kind == DrawOp::PicturePart) && it->x == x &&
        it->y == y)
      return it->id;
  return 0;
}

std::vector<DrawOp> FakeScreen::Texts() const {
  std::vector<DrawOp> out;
  for (const auto& op : ops)
    if (op.kind == DrawOp::Text) out.push_back(op);
  return out;
}

std::vector<std::string> FakeSound::Names() const {
  std::vector<std::string> out;
  for (const auto& p : played) out.push_back(p.name);
  return out;
}

MsgResult FakeUi::MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                             MsgButtons buttons) {
  boxes.push_back({text, caption, icon, buttons});
  if (!answers.empty()) {
    MsgResult r = answers.front();
    answers.pop_front();
    return r;
  }
  return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgResult::Yes
                                                                              : MsgResult::Ok;
}

void FakeTimers::SetTimer(int id, int periodMs) {
  running[id] = periodMs;
  log.push_back("set " + std::to_string(id) + " " + std::to_string(periodMs));
}

void FakeTimers::KillTimer(int id) {
  running.erase(id);
  log.push_back("kill " + std::to_string(id));
}

int FakeHooks::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace gv::test
