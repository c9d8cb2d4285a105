/*
 * Builds the paths and requests for a zone's certificate packs, custom certificates and origin
 * certificates. Each request goes through the client's get, post, delete_ or do_ helpers, and the
 * decoded answer is returned. Three URL helpers each choose between the collection path and an
 * item path by whether a certificate ID is given. Request bodies are ordered JSON, so keys go out
 * in the order they are written.
 */
#include <nlohmann/json.hpp>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

// A zone's edge certificates (certificate packs and custom certificates) and
// its origin certificates.
namespace quarn::api {

std::string QuarnClient::getCertURL(std::string_view crn, std::string_view zoneID, std::string_view certID) {
  // An empty certID gives the collection path, which for packs ends with a slash while the two
  // other collection paths do not. ListCerts and OrderCert call this without an ID.
  if (certID.empty()) return Path("/%s/zones/%s/ssl/certificate_packs/", crn, {zoneID});
  return Path("/%s/zones/%s/ssl/certificate_packs/%s", crn, {zoneID, certID});
}

std::string QuarnClient::getCustomCertURL(std::string_view crn, std::string_view zoneID,
                                          std::string_view certID) {
  if (certID.empty()) return Path("/%s/zones/%s/custom_certificates", crn, {zoneID});
  return Path("/%s/zones/%s/custom_certificates/%s", crn, {zoneID, certID});
}

std::string QuarnClient::getOriginCertificateURL(std::string_view crn, std::string_view zoneID,
                                                 std::string_view certID) {
  if (certID.empty()) return Path("/%s/zones/%s/origin_certificates", crn, {zoneID});
  return Path("/%s/zones/%s/origin_certificates/%s", crn, {zoneID, certID});
}

models::CertificatePackListResponse QuarnClient::ListCerts(std::string_view crn, std::string_view zoneID) {
  models::CertificatePackListResponse answer;
  get(getCertURL(crn, zoneID), answer);
  return answer;
}

models::CertificatePackResponse QuarnClient::OrderCert(std::string_view crn, std::string_view zoneID,
                                                       const std::string& certType,
                                                       const std::vector<std::string>& hosts) {
  // The body is {"type":<certType>,"hosts":[...]}, with the hosts in the order given.
  auto request = sdk::rest::PostRequest(getURL(getCertURL(crn, zoneID)))
                     .Body(nlohmann::ordered_json{{"type", certType}, {"hosts", hosts}});
  models::CertificatePackResponse answer;
  do_(request, answer);
  return answer;
}

models::DeleteResponse QuarnClient::DeleteCert(std::string_view crn, std::string_view zoneID,
                                               std::string_view certType, std::string_view certID) {
  // Custom certificates are listed among the packs but live under their own path.
  bool custom = certType == "custom" || certType == "legacy_custom";
  // A custom or legacy_custom type is deleted under custom_certificates; every other type goes to
  // certificate_packs.
  auto path = custom ? getCustomCertURL(crn, zoneID, certID) : getCertURL(crn, zoneID, certID);
  models::DeleteResponse answer;
  delete_(path, answer);
  return answer;
}

models::CustomCertResponse QuarnClient::CustomCertShow(std::string_view crn, std::string_view zoneID,
                                                       std::string_view certID) {
  models::CustomCertResponse answer;
  get(getCustomCertURL(crn, zoneID, certID), answer);
  return answer;
}

models::CustomCertResponse QuarnClient::UploadCustomCert(std::string_view crn, std::string_view zoneID,
                                                         const models::CustomCertInput& input) {
  // The certificate and private key are always sent, even when empty; bundle_method is sent only
  // when given.
  nlohmann::ordered_json body{{"certificate", input.Cert}, {"private_key", input.PrivateKey}};
  if (!input.BundleMethod.empty()) body["bundle_method"] = input.BundleMethod;
  auto request = sdk::rest::PostRequest(getURL(getCustomCertURL(crn, zoneID))).Body(std::move(body));
  models::CustomCertResponse answer;
  do_(request, answer);
  return answer;
}

models::CustomCertResponse QuarnClient::UpdateCustomCert(std::string_view crn, std::string_view zoneID,
                                                         std::string_view certID,
                                                         const models::CustomCertInput& input) {
  // Starts from an empty object so that an update with no fields sends {} rather than null. Each
  // field is sent only when it is non-empty.
  auto body = nlohmann::ordered_json::object();
  if (!input.Cert.empty()) body["certificate"] = input.Cert;
  if (!input.PrivateKey.empty()) body["private_key"] = input.PrivateKey;
  if (!input.BundleMethod.empty()) body["bundle_method"] = input.BundleMethod;
  auto request = sdk::rest::PatchRequest(getURL(getCustomCertURL(crn, zoneID, certID))).Body(std::move(body));
  models::CustomCertResponse answer;
  do_(request, answer);
  return answer;
}

models::CustomCertsResponse QuarnClient::CustomCertsPriorityUpdate(
    std::string_view crn, std::string_view zoneID, const models::CertPriorityUpdateInputs& inputs) {
  auto certificates = nlohmann::ordered_json::array();
  // Each entry becomes {"id":...,"priority":...} in input order, wrapped as
  // {"certificates":[...]}; an empty input sends an empty array.
  for (const auto& entry : inputs.Certificates)
    certificates.push_back({{"id", entry.ID}, {"priority", entry.Priority}});
  auto request =
      sdk::rest::PutRequest(getURL(Path("/%s/zones/%s/custom_certificates/prioritize", crn, {zoneID})))
          .Body(nlohmann::ordered_json{{"certificates", std::move(certificates)}});
  models::CustomCertsResponse answer;
  do_(request, answer);
  return answer;
}

models::OriginCertificateResponse QuarnClient::OriginCertificateCreate(std::string_view crn,
                                                                       std::string_view zoneID,
                                                                       std::string body) {
  models::OriginCertificateResponse answer;
  // The body is passed on as the caller serialized it; this method neither builds nor checks it.
  post(getOriginCertificateURL(crn, zoneID), std::move(body), answer);
  return answer;
}

models::OriginCertificatesResponse QuarnClient::OriginCertificatesList(std::string_view crn,
                                                                       std::string_view zoneID) {
  models::OriginCertificatesResponse answer;
  get(getOriginCertificateURL(crn, zoneID), answer);
  return answer;
}

models::OriginCertificateResponse QuarnClient::OriginCertificateShow(std::string_view crn,
                                                                     std::string_view zoneID,
                                                                     std::string_view certID) {
  models::OriginCertificateResponse answer;
  get(getOriginCertificateURL(crn, zoneID, certID), answer);
  return answer;
}

void QuarnClient::OriginCertificateDelete(std::string_view crn, std::string_view zoneID,
                                          std::string_view certID) {
  // No answer is decoded or returned; delete_ gets the path alone.
  delete_(getOriginCertificateURL(crn, zoneID, certID));
}

}  // namespace quarn::api
