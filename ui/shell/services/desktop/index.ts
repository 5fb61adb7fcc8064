import * as z from "zod/mini";
import type { CommandTransport } from "../../../base/services/transport";
import type { Os, Services } from "../../../base/services/types";
import { createAiService } from "./ai";
import { createFaceService } from "./face";
import { createDesktopFiles } from "./files";
import { createDesktopSpeech, createNativeListen, createOfflineListen } from "./media";
import { textSchema, type BaseFolder } from "./native";
import { createDesktopAccountKeyring } from "./keyring";
import { createDesktopApi, createDesktopFonts, createDesktopSignatures, createDesktopSystemFonts } from "./net";
import { createDesktopOcr } from "./ocr";
import { createDesktopProcesses } from "./processes";
import { createDesktopStorage } from "./storage";
import { createDesktopSubject } from "./subject";
import { createDesktopUpdater } from "./updater";
import { createDesktopOpenRequests, createDesktopShell, createDesktopWindow } from "./window";
import { createDesktopGraphicPacks } from "./graphic-packs";

export interface DesktopServicesOptions {
  readonly now?: () => number;
}

const platformInfoSchema = z.object({ os: z.string() });
const osInfoSchema = z.object({
  version: z.nullable(z.string()),
  arch: z.nullable(z.string()),
  host: z.optional(z.nullable(z.string())),
});

function osOf(reported: string): Os {
  return reported === "macos" ? "macos" : reported === "windows" ? "windows" : "linux";
}

/** Builds `services` over the native command channel; fails when `platform_info` fails. */
export async function createDesktopServices(
  transport: CommandTransport,
  options: DesktopServicesOptions = {},
): Promise<Services> {
  const os = osOf(platformInfoSchema.parse(await transport.invoke("platform_info")).os);

  const folders = new Map<BaseFolder, Promise<string>>();
  const resolveFolder = (folder: BaseFolder): Promise<string> => {
    let known = folders.get(folder);
    if (!known) {
      known = transport
        .invoke("path/resolve_directory", { directory: folder })
        .then((answer) => textSchema.parse(answer));
      // Only an answer is remembered; a failed lookup is tried again next time.
      known.catch(() => folders.delete(folder));
      folders.set(folder, known);
    }
    return known;
  };
  const relaunch = async () => void (await transport.invoke("process/restart"));

  return {
    platform: { os, runtime: "desktop" },
    osDetails: async () => osInfoSchema.parse(await transport.invoke("os/info")),
    appVersion: async () => textSchema.parse(await transport.invoke("app/version")),
    homeDir: () => resolveFolder("home").catch(() => null),
    files: createDesktopFiles(transport, resolveFolder),
    storage: createDesktopStorage(transport, resolveFolder, { now: options.now }),
    api: createDesktopApi(transport),
    accountKeyring: createDesktopAccountKeyring(transport),
    signatures: createDesktopSignatures(transport),
    fonts: createDesktopFonts(transport),
    systemFonts: createDesktopSystemFonts(transport),
    speech: createDesktopSpeech(transport),
    // Windows recognises inside the interface; every other system through its native recogniser.
    listen: os === "windows" ? createOfflineListen(transport) : createNativeListen(transport),
    subject: createDesktopSubject(transport),
    face: createFaceService(transport),
    ai: createAiService(transport),
    ocr: createDesktopOcr(transport),
    shell: createDesktopShell(transport),
    window: createDesktopWindow(transport),
    openRequests: createDesktopOpenRequests(transport),
    processes: createDesktopProcesses(transport),
    relaunch,
    updater: createDesktopUpdater(transport, relaunch),
    // Its own chunk, loaded when boot makes the store download client.
    storeAssets: async () => (await import("./store-assets")).createDesktopStoreAssets(transport),
    graphicPacks: createDesktopGraphicPacks(transport),
  };
}
