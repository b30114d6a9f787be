#include "FuzzTarget.h"

#include "platform/Base64.h"
#include "platform/Http.h"
#include "save/MyHTTP.h"

#include <vector>

// Whatever the transfer server answers is read into variables: the reply always says it came,
// the variables survive being sent again, and a save file in it is decoded or refused.
NL_FUZZ_TARGET(transfer_reply)
{
    std::string body = fuzz::text(data, size);
    MyHTTPReply reply = MyHTTP::replyOf(body);
    fuzz::require(reply.count("as_stat") && reply.count("http_stat"), "a reply has its status");
    (void)MyHTTP::succeeded(reply);

    rt::FormFields fields = rt::parseUrlVariables(body);
    fuzz::require(rt::parseUrlVariables(rt::encodeForm(fields)) == fields, "variables survive encoding");

    std::vector<unsigned char> file;
    (void)rt::Base64::decode(MyHTTP::field(reply, "jsonStr"), file);
    return 0;
}
