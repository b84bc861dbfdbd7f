/*
 * Turns a call for a server resource into a URL and a digest-signed request, then starts it. get,
 * put and post only fix the method and pass everything on to send, which asks urlFor for the
 * address and fills in the request object. An empty user id, format or content type is replaced by
 * the service's default, with a special case for the id that signs a POST. PUT and POST carry
 * their parameters as request data, while a GET can carry them only in the URL or, for the friends
 * list, in a header.
 */
#include "game/Services/ServerService.h"

#include <stdexcept>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/utils/HTTPDigestAuth.h"
#include "game/Services/utils/UrlEncoding.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "platform/core/Crypto.h"

namespace tozzle {

namespace {

// A parameter value as it goes into a query: text as it stands, numbers in decimal.
std::string valueText(const nlohmann::json& value) {
    // Text is taken out directly, since a JSON dump would put quotes round it.
    if (value.is_string()) return value.get<std::string>();
    return logtext::of(value);
}

// Only null, false, 0 and "" count as false. The texts "false" and "0" are not empty, so they
// count as true, as do empty arrays and objects.
bool truthy(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return !value.get<std::string>().empty();
    return !value.is_null();
}

}  // namespace

// The base address is joined once here and reused for every URL. urlFor appends "user/" or a
// resource directly to it, so the version part has to end with a slash.
ServerService::ServerService()
    : serverUrl_(AppConfig::restHost() + AppConfig::restVersion()), passwordDef_(AppConfig::restPassword()) {
    Singleton<ServerService>::claim();
}

ServerService& ServerService::getInstance() { return Singleton<ServerService>::instance(); }

void ServerService::reset() { Singleton<ServerService>::reset(); }

// The method is tested first, then the GET resources with a form of their own; the rest share the
// last return. The format follows the resource with no separator and parameters are joined with
// "&", so the format text itself has to open the query.
std::string ServerService::urlFor(const std::string& method, const std::string& resource, const std::string& userId,
                                  const std::string& format, const nlohmann::json& params) const {
    // The id becomes a single path segment, which an unescaped "/" would split.
    const std::string id = UrlEncoding::component(userId.empty() ? userIdDef_ : userId);
    const std::string fmt = format.empty() ? resultFormatDef_ : format;
    const std::string user = serverUrl_ + "user/" + id + "/";

    if (method == HTTPDigestAuth::METHOD_POST) {
        if (resource == POST_GUEST_REGISTER) return serverUrl_ + "user/" + POST_GUEST_REGISTER + fmt;
        return user + resource + fmt;
    }
    if (method == HTTPDigestAuth::METHOD_PUT) return user + resource + fmt;

    // These paths name no user, so here the user id affects only the signature made in send.
    if (resource == GET_CONFIG || resource == GET_PROMO) return serverUrl_ + resource + fmt;
    if (resource == GET_USER_DATA) {
        // The format comes straight after the user's slash, with no resource name between. Without
        // newSession the parameter is left out altogether.
        std::string url = user + fmt;
        if (const auto* newSession = JsonValues::member(params, "newSession"))
            url += std::string("&newSession=") + (truthy(*newSession) ? "true" : "false");
        return url;
    }
    if (resource == GET_HIGH_SCORES) {
        const auto* minLevel = JsonValues::member(params, "minLevel");
        const auto* maxLevel = JsonValues::member(params, "maxLevel");
        const auto* mapId = JsonValues::member(params, "mapId");
        // The throw reaches the caller of get directly; no request exists yet, so neither handler
        // is called.
        if (!minLevel || !maxLevel || !mapId) throw std::invalid_argument("Invalid input parameters");
        const auto* userCount = JsonValues::member(params, "userCount");
        // Levels 1 to 20 on map 3 without a userCount give
        // "&startLevel=1&endLevel=20&mapId=3&userCount=".
        return user + resource + fmt + "&startLevel=" + UrlEncoding::component(valueText(*minLevel)) +
               "&endLevel=" + UrlEncoding::component(valueText(*maxLevel)) +
               "&mapId=" + UrlEncoding::component(valueText(*mapId)) +
               "&userCount=" + (userCount ? UrlEncoding::component(valueText(*userCount)) : "");
    }
    if (resource == GET_PRODUCTS_AVAILABLE || resource == GET_PRODUCTS) {
        std::string url = user + resource + fmt + "&platform=" + AppConfig::PLATFORM();
        // Base64 holds "+", "/" and "=", which a query would misread unescaped.
        if (const auto* currency = JsonValues::member(params, "currency"); currency && !currency->is_null())
            url += "&currency_info=" + UrlEncoding::component(platform::Crypto::base64Encode(currency->dump()));
        return url;
    }
    return user + resource + fmt;
}

// Parameters matter only for the resources that urlFor or send reads them for; with other
// resources they are ignored.
void ServerService::get(const std::string& resource, ResultHandler result, ErrorHandler error,
                        const std::string& userId, const std::string& format, const std::string& contentType,
                        const nlohmann::json& params) {
    send(HTTPDigestAuth::METHOD_GET, resource, std::move(result), std::move(error), userId, format, contentType,
         params);
}

void ServerService::put(const std::string& resource, ResultHandler result, ErrorHandler error,
                        const std::string& userId, const std::string& format, const std::string& contentType,
                        const nlohmann::json& params) {
    send(HTTPDigestAuth::METHOD_PUT, resource, std::move(result), std::move(error), userId, format, contentType,
         params);
}

void ServerService::post(const std::string& resource, ResultHandler result, ErrorHandler error,
                         const std::string& userId, const std::string& format, const std::string& contentType,
                         const nlohmann::json& params) {
    send(HTTPDigestAuth::METHOD_POST, resource, std::move(result), std::move(error), userId, format, contentType,
         params);
}

void ServerService::send(const std::string& method, const std::string& resource, ResultHandler result,
                         ErrorHandler error, const std::string& userId, const std::string& format,
                         const std::string& contentType, const nlohmann::json& params) {
    // Built first, so that bad parameters throw before a request is created.
    const std::string url = urlFor(method, resource, userId, format, params);
    // POST signs with the id as the caller gives it: "" for the registration, whose URL
    // names no user.
    const std::string digestUser =
        method == HTTPDigestAuth::METHOD_POST ? userId : (userId.empty() ? userIdDef_ : userId);
    auto request = HTTPDigestAuth::create(digestUser, passwordDef_);
    request->method = method;
    request->resultHandler = std::move(result);
    request->errorHandler = std::move(error);
    request->access_token = accessTockenDef_;
    request->url = url;
    request->content_type = contentType.empty() ? contentTypeDef_ : contentType;
    if (method != HTTPDigestAuth::METHOD_GET) {
        if (!params.is_null()) request->data = params;
    } else if (resource == GET_USER_FRIENDS && !params.is_null()) {
        // The indent of -1 keeps the JSON on one line, as a header needs, and the replace handler
        // substitutes invalid UTF-8 where dump would otherwise throw.
        request->headers.push_back("Friends:" + params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // Comes last, once the handlers, address, headers and data are in place.
    request->load();
}

}  // namespace tozzle
