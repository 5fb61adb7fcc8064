// Store downloads over the real command channel (launch link
// "marrowlace:e2e-store"), against the stand-in maker service that the
// harness started with a chart on its shelf: the interface's store download
// client, signed in as a verified account, downloads the chart with
// progress after one cancelled try, reads it back and opens it; then, once
// the harness has stopped the service, a download fails as offline and the
// cached chart still opens. Opening reads the chart with the program's own
// reader and answers its size, as a tab would show it.
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { ServiceCallClient } from "../../ui/shell/service-calls/index";
import { createStoreDownloads, storeDownloadReason, type StoreItem } from "../../ui/shell/store-downloads/index";
import { readChartOrGarment } from "../../ui/document/garment/index";
import { runWhenAsked } from "./support/report";

const ITEM: StoreItem = { listingId: "rose", version: 2, shapeId: "flat", sizeId: "one", role: "native_pattern" };

const reasonOf = (work: Promise<unknown>) => work.then(() => "done", storeDownloadReason);

void runWhenAsked("store", async () => {
  const services = await createDesktopServices(createIpcTransport());
  const calls = new ServiceCallClient(services.api, { retries: 1 });
  const signedIn = await calls.signIn({ email: "ada@example.org", password: "stitches-2026" });
  if (!signedIn.ok || !signedIn.value.token || !signedIn.value.account) throw new Error("could not sign in");
  const identity = { id: signedIn.value.account.id, token: signedIn.value.token };
  const client = await createStoreDownloads({
    services,
    calls,
    identity: () => identity,
    deserialize: async (bytes) => readChartOrGarment(bytes),
    parseGraphicsPack: () => Promise.reject(new Error("no graphics packs here")),
    openStoreNative: async (bytes) => {
      const { pattern } = readChartOrGarment(bytes);
      return `${pattern.grid.cols}x${pattern.grid.rows}`;
    },
    log: { warn: (event, fields) => console.log(`e2e store log ${event} ${JSON.stringify(fields)}`) },
  });
  if (!client) throw new Error("no store downloads in the desktop services");
  return {
    cancelled: async () => {
      const controller = new AbortController();
      const reason = await reasonOf(
        client.download(ITEM, { signal: controller.signal, progress: () => controller.abort() }),
      );
      return { reason, open: await reasonOf(client.open(ITEM)) };
    },
    downloaded: async () => {
      const progress: [number, number][] = [];
      await client.download(ITEM, { progress: (received, total) => progress.push([received, total]) });
      return { events: progress.length, last: progress.at(-1), listed: await client.downloaded() };
    },
    opened: () => client.open(ITEM),
    offline: async () => {
      // Waits until the harness has stopped the service.
      while ((await calls.send({ method: "GET", path: "/api/v1/auth/session" }, 1)) !== null) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return { download: await reasonOf(client.download(ITEM)), opened: await client.open(ITEM) };
    },
  };
});
