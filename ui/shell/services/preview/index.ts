import { copyText } from "../clipboard";
import type { OsDetails, Services } from "../../../base/services/types";
import { createPreviewApi } from "./api";
import { createPreviewFiles } from "./files";
import { browserPage, type PreviewPage } from "./page";
import { readPreviewSwitches } from "./query";
import { createPreviewStorage, type KeyValueStore } from "./storage";

const PREVIEW_VERSION = "1.0.2";

export interface PreviewOptions {
  readonly search?: string;
  readonly userAgent?: string;
  readonly localStorage?: KeyValueStore | null;
  readonly page?: PreviewPage;
  readonly fetch?: typeof fetch;
  readonly now?: () => number;
  /** Tests only: whether the service-address switch is honoured. */
  readonly apiSwitch?: boolean;
}

interface ClientHints {
  getHighEntropyValues(hints: string[]): Promise<{ platformVersion?: string; architecture?: string; bitness?: string }>;
}

/** The browser's high-entropy client hints: the platform version, and the architecture with its bitness ("x86-64"). */
export async function clientHintDetails(hints: ClientHints | undefined): Promise<OsDetails> {
  try {
    const values = await hints!.getHighEntropyValues(["platformVersion", "architecture", "bitness"]);
    const arch = values.architecture ? [values.architecture, values.bitness].filter(Boolean).join("-") : null;
    return { version: values.platformVersion || null, arch };
  } catch {
    return { version: null, arch: null };
  }
}

function pageLocalStorage(): KeyValueStore | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/**
 * `services` for the interface in an ordinary browser: no native code, files
 * in memory, storage in local storage, saved pictures and PDF files as
 * downloads. Every native-only group is null so the interface hides what
 * needs it; nothing here pretends to do what only the desktop can.
 */
export function createBrowserPreviewServices(options: PreviewOptions = {}): Services {
  const now = options.now ?? Date.now;
  const switches = readPreviewSwitches(options.search ?? location.search, options.userAgent ?? navigator.userAgent, {
    apiSwitch: options.apiSwitch,
  });
  return {
    platform: { os: switches.os, runtime: "browser" },
    osDetails: () => clientHintDetails((navigator as { userAgentData?: ClientHints }).userAgentData),
    appVersion: async () => PREVIEW_VERSION,
    homeDir: async () => null,
    files: createPreviewFiles(switches, options.page ?? browserPage(), now),
    storage: createPreviewStorage(options.localStorage === undefined ? pageLocalStorage() : options.localStorage, now),
    api: createPreviewApi(switches, options.fetch),
    systemFonts: null,
    speech: null,
    listen: null,
    subject: null,
    face: null,
    ai: null,
    ocr: null,
    updater: null,
    shell: {
      openUrl: async (url) => void window.open(url, "_blank", "noopener"),
      openBundledNotices: async () => false,
      copyText,
      setWindowTitle: async (title) => void (document.title = title),
      printPage: async () => globalThis.print(),
    },
    window: {
      onCloseRequested: async () => () => {},
      close: async () => {},
      setBackgroundColor: async () => {},
      async toggleFullscreen() {
        try {
          if (document.fullscreenElement) await document.exitFullscreen();
          else await document.documentElement.requestFullscreen();
        } catch {
          // the browser may refuse without a user gesture
        }
      },
    },
    openRequests: { start: async () => () => {} },
  };
}
