// The online fuzz targets' fakes: a transport that answers from the input and settings in memory.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/HttpTransport.h"
#include "platform/UserSettings.h"

namespace gv::fuzz {

struct Reply {
  int status = 200;
  std::string headers;  // header lines, each ended by "\r\n"
  std::string body;
  size_t chunk = 64;      // bytes handed out per read of the body
  bool cut = false;       // the connection breaks after the body
  bool noAnswer = false;  // no status at all
  int retryStatus = 0;    // after a password was given
};

class FakeTransport : public HttpTransport {
 public:
  std::map<std::string, Reply> replies;  // by object path; missing: no answer
  bool passwordGiven = false;
  int requests = 0;  // requests opened
  int answered = 0;  // of them, the ones the server answered

  bool OpenSession() override { return true; }
  void CloseSession() override {}
  std::unique_ptr<HttpRequest> OpenRequest(const HttpUrl& url,
                                           const std::vector<std::string>&) override {
    ++requests;
    const auto it = replies.find(url.object);
    if (it == replies.end() || it->second.noAnswer) throw InternetError{"no answer"};
    ++answered;
    return std::make_unique<Request>(*this, it->second);
  }

 private:
  class Request : public HttpRequest {
   public:
    Request(FakeTransport& owner, const Reply& reply) : owner_(owner), r_(reply) {}
    int Send() override { return ++sends_ > 1 && r_.retryStatus ? r_.retryStatus : r_.status; }
    std::string RawHeaders() override {
      return "HTTP/1.1 " + std::to_string(r_.status) + " Status\r\n" + r_.headers + "\r\n";
    }
    bool AskPasswordAndRetry() override { return owner_.passwordGiven; }
    bool ReadBody(std::string& data) override {
      if (pos_ < r_.body.size()) {
        data += r_.body.substr(pos_, r_.chunk);
        pos_ += r_.chunk;
        return true;
      }
      if (r_.cut) throw InternetError{"connection reset"};
      return false;
    }

   private:
    FakeTransport& owner_;
    Reply r_;
    int sends_ = 0;
    size_t pos_ = 0;
  };
};

class MemorySettings : public UserSettings {
 public:
  std::map<std::string, std::string> values;
  std::string GetString(const std::string& g, const std::string& k,
                        const std::string& fallback) override {
    const auto it = values.find(g + "/" + k);
    return it == values.end() ? fallback : it->second;
  }
  int GetInt(const std::string& g, const std::string& k, int fallback) override {
    const auto it = values.find(g + "/" + k);
    return it == values.end() ? fallback : std::atoi(it->second.c_str());
  }
  void WriteString(const std::string& g, const std::string& k, const std::string& v) override {
    values[g + "/" + k] = v;
  }
  void WriteInt(const std::string& g, const std::string& k, int v) override {
    WriteString(g, k, std::to_string(v));
  }
};

}  // namespace gv::fuzz
