// echo_child --forked-child REPORT: serves the connection that its parent hands over, and writes
// the peer's address into REPORT.

#include <cstdlib>
#include <fstream>

#include "net/dul/hand_over.h"
#include "net/options.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

StatusCondition serve(const char* report) {
  RETURN_IF_BAD(DUL_adoptParentConnection());
  dulSkipHostLookup.set(true);
  std::unique_ptr<AscNetwork> network;
  std::unique_ptr<AscAssociation> association;
  RETURN_IF_BAD(ASC_openNetwork(AscNetworkRole::acceptor, 0, 20, network));
  RETURN_IF_BAD(ASC_awaitAssociation(network.get(), association, kDefaultMaxPdu));
  std::ofstream(report) << association->parameters->service.callingPresentationAddress;
  RETURN_IF_BAD(ASC_acceptPresentationContext(*association->parameters, 1, wire::kImplicit));
  RETURN_IF_BAD(ASC_confirmAssociation(association.get()));
  const StatusCondition ending = StorageProvider().serve(*association);

  // The socket is used up, and there is no listener.
  const StatusCondition again = ASC_awaitAssociation(network.get(), association, kDefaultMaxPdu);
  const bool asExpected = ending == DulCondPeerRequestedRelease && again == DulCondTcpInitError &&
                          network->upperLayer->port == -1;
  return asExpected ? StatusNormal : StatusIllegalParameter;
}

}  // namespace
}  // namespace zolpren::test

int main(int argc, char** argv) {
  if (argc != 3 || argv[1] != zolpren::kForkedChildOption) return EXIT_FAILURE;
  // As a real program would before it knows that it is a child.
  zolpren::DUL_requestForkOnAccept(argc, argv);
  return zolpren::test::serve(argv[2]).good() ? EXIT_SUCCESS : EXIT_FAILURE;
}
