// The message of the day's behaviour: what it fetches, reads, keeps and draws.
#include "game/online/MotdDlg.h"

#include <strings.h>

namespace gv {

CMotdDlg::CMotdDlg(OnlineContext& online) : online_(online) {
  RunOnlineServices(online_);
  newsFile_ = TipFile::Open(online_.NewsFile());
  if (!newsFile_) {
    tipText = kTipsFileMissing;
    return;
  }
  const std::string created = newsFile_->CreationTimeText();
  if (created != online_.settings.GetString(kProfileSection, "TimeStamp", ""))
    online_.settings.WriteString(kProfileSection, "TimeStamp", created);
  if (!newsFile_->Rewind())
    online_.ui.MessageBox(kTipsFileTrouble, "Gorlids Vrakka", MsgIcon::Exclamation, MsgButtons::Ok);
  online_.text = ReadNextTip(*newsFile_, online_.ui);
  tipText = ReadNextTip(*newsFile_, online_.ui);
}

CMotdDlg::~CMotdDlg() {
  if (newsFile_)
    online_.settings.WriteInt(kProfileSection, "FilePos", static_cast<int>(newsFile_->Tell()));
}

void CMotdDlg::OnOK() {
  online_.settings.WriteInt(kProfileSection, "StartUp", showAtStartup ? 0 : 1);
}

std::string CMotdDlg::Headline() const {
  const std::string& text = online_.text;
  return text.empty() ? std::string() : text.substr(0, text.size() - 1);
}

MotdPicture CMotdDlg::Paint(int width, int height) const {
  MotdPicture picture;
  picture.width = width;
  picture.height = height;
  picture.stripX = kBulbWidth;
  picture.stripY = 0;
  picture.stripWidth = width > kBulbWidth ? width - kBulbWidth : 0;
  picture.stripHeight = kBulbHeight;
  picture.headline = Headline();
  return picture;
}

bool SkipsMessageOfTheDay(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) continue;
    const char* name = arg.c_str() + 1;
    if (strcasecmp(name, "Embedding") == 0 || strcasecmp(name, "Automation") == 0) return true;
  }
  return false;
}

}  // namespace gv
