// Scripted online service for the headless tests: a transport that answers each path from a table
// and records what was asked, settings kept in memory, and a throw-away game folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/online/OnlineServices.h"
#include "platform/HttpTransport.h"
#include "platform/TextFile.h"
#include "platform/UserSettings.h"
#include "support/FakePlatform.h"

namespace gv::test {

struct ScriptedAnswer {
  int status = 200;
  std::string body;
  std::string headers;     // extra header lines, each ended by "\r\n"
  bool noAnswer = false;   // the connection fails before any status
  bool cutInBody = false;  // the connection breaks after `body`
  int retryStatus = 0;     // after a password retry: this status and `retryBody`
  std::string retryBody;
};

inline ScriptedAnswer Answer(int status, std::string body, std::string headers = "") {
  ScriptedAnswer a;
  a.status = status;
  a.body = std::move(body);
  a.headers = std::move(headers);
  return a;
}

class ScriptedTransport : public HttpTransport {
 public:
  std::map<std::string, ScriptedAnswer> answers;  // by object path; missing: no answer
  std::vector<HttpUrl> requested;
  std::vector<std::vector<std::string>> sentHeaders;
  bool sessionOpens = true;
  bool passwordGiven = false;  // the user's answer to the password question
  int passwordQuestions = 0;

  bool OpenSession() override { return sessionOpens; }
  void CloseSession() override {}
  std::unique_ptr<HttpRequest> OpenRequest(const HttpUrl& url,
                                           const std::vector<std::string>& headers) override {
    requested.push_back(url);
    sentHeaders.push_back(headers);
    auto it = answers.find(url.object);
    if (it == answers.end() || it->second.noAnswer) throw InternetError{"no answer"};
    return std::make_unique<Request>(*this, it->second);
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const HttpUrl& url : requested) out.push_back(url.object);
    return out;
  }

 private:
  class Request : public HttpRequest {
   public:
    Request(ScriptedTransport& owner, const ScriptedAnswer& answer) : owner_(owner), a_(answer) {}
    int Send() override {
      ++sends_;
      return sends_ > 1 && a_.retryStatus ? a_.retryStatus : a_.status;
    }
    std::string RawHeaders() override {
      return "HTTP/1.1 " + std::to_string(a_.status) + " Status\r\n" + a_.headers + "\r\n";
    }
    bool AskPasswordAndRetry() override {
      ++owner_.passwordQuestions;
      return owner_.passwordGiven;
    }
    bool ReadBody(std::string& data) override {
      if (!read_) {
        read_ = true;
        data += sends_ > 1 && a_.retryStatus ? a_.retryBody : a_.body;
        return true;
      }
      if (a_.cutInBody) throw InternetError{"connection reset"};
      return false;
    }

   private:
    ScriptedTransport& owner_;
    ScriptedAnswer a_;
    int sends_ = 0;
    bool read_ = false;
  };
};

class MemorySettings : public UserSettings {
 public:
  std::map<std::string, std::string> values;  // "Group/Key" -> value
  std::vector<std::string> writes;            // "Tip/FilePos=12"
  std::string GetString(const std::string& g, const std::string& k,
                        const std::string& fallback) override {
    auto it = values.find(g + "/" + k);
    return it == values.end() ? fallback : it->second;
  }
  int GetInt(const std::string& g, const std::string& k, int fallback) override {
    auto it = values.find(g + "/" + k);
    return it == values.end() ? fallback : std::atoi(it->second.c_str());
  }
  void WriteString(const std::string& g, const std::string& k, const std::string& v) override {
    values[g + "/" + k] = v;
    writes.push_back(g + "/" + k + "=" + v);
  }
  void WriteInt(const std::string& g, const std::string& k, int v) override {
    WriteString(g, k, std::to_string(v));
  }
};

// A game folder of its own, the scripted service and the fakes, wired into an OnlineContext.
class OnlineFolder : public ::testing::Test {
 protected:
  OnlineFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gv-online-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    online.folder = folder;
  }
  ~OnlineFolder() override { std::filesystem::remove_all(folder); }

  // The sample service: news of two lines, version "134", access "ALL".
  void ServeGoodService(const std::string& news = "Big news\nThe message\n") {
    transport.answers[kNewsPath] = Answer(200, news);
    transport.answers[kVersionPath] = Answer(200, "134\n");
    transport.answers[kAccessPath] = Answer(200, "ALL\n");
  }
  std::string NewsBytes() const { return ReadBinaryFile(folder + "/news.dat").value_or("<none>"); }

  std::string folder;
  ScriptedTransport transport;
  FakeUi ui;
  FakeSystem system;
  MemorySettings settings;
  OnlineContext online{transport, ui, system, settings};
};

}  // namespace gv::test
