// The desktop services over the real command channel (launch link
// "marrowlace:e2e-services"): the storage scopes and the chart files,
// written and read back through the native plugin operations and commands,
// the window's title and background colour, and the opener's refusals.
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { runWhenAsked } from "./support/report";

const encode = (text: string) => new TextEncoder().encode(text);
const decode = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

/**
 * The error name and kind a rejected call ends in ("rejection" for a native
 * rejection passed on as it came); "answered" when it did not reject.
 */
const outcome = (work: Promise<unknown>) =>
  work.then(
    () => "answered",
    (failure: { name?: string; kind?: string }) => `${failure.name ?? "rejection"}:${failure.kind}`,
  );

void runWhenAsked("services", async () => {
  const services = await createDesktopServices(createIpcTransport());
  const { storage, files } = services;
  const settings = '{"theme":"dusk","zoom":1.25,"name":"Rosé 🌹"}';
  return {
    platform: async () => services.platform,
    appVersion: () => services.appVersion(),
    homeDir: () => services.homeDir(),
    configText: async () => {
      await storage.writeText("config", "settings.json", settings);
      return storage.readText("config", "settings.json");
    },
    nestedText: async () => {
      await storage.writeText("local", "stores/recents.json", "[1,2]");
      await storage.writeText("local", "stores/recents.json", "[1,2,3]");
      return { text: await storage.readText("local", "stores/recents.json"), listed: await storage.list("local", "stores") };
    },
    bytes: async () => {
      await storage.writeBytes("local", "blobs/b.bin", new Uint8Array([0, 1, 2, 253, 254, 255]));
      return Array.from((await storage.readBytes("local", "blobs/b.bin")) ?? []);
    },
    missing: () => storage.readText("local", "stores/none.json"),
    createExclusive: async () => [
      await storage.createExclusive("local", "stores/lock.json", "first"),
      await storage.createExclusive("local", "stores/lock.json", "second"),
      await storage.readText("local", "stores/lock.json"),
    ],
    modifiedAt: () => storage.modifiedAt("config", "settings.json"),
    keepAside: async () => {
      await storage.writeText("local", "stores/broken.json", "{not json");
      const aside = await storage.keepAside("local", "stores/broken.json");
      return {
        aside,
        original: await storage.readText("local", "stores/broken.json"),
        kept: aside === null ? null : await storage.readText("local", aside),
      };
    },
    removed: async () => {
      await storage.remove("local", "stores/recents.json");
      return storage.readText("local", "stores/recents.json");
    },
    recovery: async () => {
      await storage.writeText("local", "recovery/tab-1.json", "snapshot");
      return storage.readText("local", "recovery/tab-1.json");
    },
    badNames: () =>
      Promise.all(["../escape.json", "/etc/hostname", "a\\b.json", "nul\0.json"].map((n) => outcome(storage.readText("local", n)))),
    deniedRecord: () => outcome(storage.readText("local", "file-access.json")),
    chart: async () => {
      const folder = await files.chartsFolder();
      await files.ensureFolder(folder);
      const path = files.join(folder, "Owl.marrowlace");
      await files.write(path, encode("chart v1"));
      return {
        folder,
        read: decode(await files.read(path)),
        writeNew: await files.writeNew(path, encode("chart v2")),
        listed: await files.listCharts(folder),
        size: (await files.stat(path))?.size ?? null,
      };
    },
    outsideRead: () => outcome(files.read("/etc/hostname")),
    missingRead: async () => outcome(files.read(files.join(await files.chartsFolder(), "none.marrowlace"))),
    refusedUrl: () => services.shell.openUrl("mailto:someone@example.com").then(() => "opened", String),
    revealMissing: async () => (files.reveal ? files.reveal("/no/such/item").then(() => "revealed", String) : "not offered"),
    windowTitle: () => services.shell.setWindowTitle("Marrowlace services check"),
    background: () => Promise.all([outcome(services.window.setBackgroundColor("#1e2a3b")), outcome(services.window.setBackgroundColor("dusk"))]),
  };
});
