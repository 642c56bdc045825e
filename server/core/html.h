// The services' small web pages: escaping and one shared page frame in the game's colours.
#pragma once

#include <string>

namespace server {

// Builds HTML text from plain strings. Html replaces the characters that have meaning in markup or
// in quoted attribute values, so its result fits in an attribute with either kind of quote. It
// reads each input byte once and passes the others through, which keeps UTF-8 sequences whole.
// Escaping twice would show: "a&b" grows from 3 to 7 bytes, and a second pass would escape the new
// ampersand again. HtmlPage therefore expects a raw title and a finished body.
inline std::string Html(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += ch;
    }
  }
  return out;
}

// A whole page: `title` is escaped here, `body` is HTML the caller built with escaped values.
inline std::string HtmlPage(const std::string& title, const std::string& body) {
  // The title is used twice, in the head and as the heading, and escaped from the raw string each
  // time. In the style sheet .reply changes only colours, so it is meant to be combined with .msg,
  // and it must stay after .msg because the later of two equally specific rules wins.
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         Html(title) +
         "</title><style>"
         "body{margin:0;font-family:'Comfortaa','DejaVu Sans',sans-serif;background:linear-gradient(#bfe6ff,#eaf6ff);"
         "color:#1d3557;min-height:100vh}"
         "main{max-width:520px;margin:40px auto;padding:28px;background:#fff;border-radius:20px;"
         "box-shadow:0 8px 28px rgba(29,53,87,.18)}"
         "h1{margin:0 0 18px;font-size:26px;color:#1d6fb8}"
         ".msg{border-left:4px solid #7cc4ff;padding:8px 12px;margin:12px 0;background:#f4faff;border-radius:6px}"
         ".reply{border-left-color:#ffb703;background:#fff8e6}"
         ".ok{color:#2a9d5c}.err{color:#c0392b}"
         "dl{display:grid;grid-template-columns:auto 1fr;gap:8px 16px}dt{color:#6b7c93}dd{margin:0;font-weight:bold}"
         "small{color:#6b7c93}label{display:block;margin:12px 0 4px;color:#6b7c93}"
         "input[type=text],input[type=password],textarea{width:100%;box-sizing:border-box;font:inherit;"
         "padding:10px;border:2px solid #bcdcff;border-radius:10px}"
         "textarea{min-height:110px}"
         "button{margin-top:16px;padding:10px 24px;font:inherit;font-size:16px;color:#fff;background:#1d6fb8;"
         "border:0;border-radius:22px;cursor:pointer}"
         "button.link{background:none;color:#1d6fb8;padding:0;text-decoration:underline}"
         "</style></head><body><main><h1>" +
         Html(title) + "</h1>" + body + "</main></body></html>\n";
}

}  // namespace server
