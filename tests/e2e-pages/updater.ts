// The desktop updater over the real command channel (launch link
// "marrowlace:e2e-updater"), against the stand-in release service that the
// harness started and pointed the tests-only program at: a check that
// offers a release, its download with progress and signature check, and the
// failures a user can meet.
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { runWhenAsked } from "./support/report";

void runWhenAsked("updater", async () => {
  const transport = createIpcTransport();
  const services = await createDesktopServices(transport);
  const updater = services.updater;
  if (updater === null) throw new Error("no updater group");
  return {
    offer: async () => {
      const offer = await updater.check("beta");
      return offer && { version: offer.version, notes: offer.notes, date: offer.date };
    },
    // The download runs and verifies; the package is no installer, so the
    // installation refuses it before anything is cleaned up or started.
    download: async () => {
      const offer = await updater.check("beta");
      const fractions: (number | null)[] = [];
      const failure = await offer!.install((f) => fractions.push(f)).then(() => "installed", String);
      return { fractions, failure };
    },
    metadata: () => transport.invoke("updater/check", { headers: [["x-vq-update-channel", "beta"]] }),
    badSignature: async () => {
      const offer = (await transport.invoke("updater/check", { target: "tampered" })) as { rid: number };
      return transport.invoke("updater/download", { rid: offer.rid }).then(() => "downloaded", String);
    },
    noRelease: () => transport.invoke("updater/check", { target: "gone" }).then(() => "answered", String),
  };
});
