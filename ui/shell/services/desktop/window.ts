import * as z from "zod/mini";
import { copyText } from "../clipboard";
import { asBytes, type CommandTransport } from "../../../base/services/transport";
import type { OpenRequest, OpenRequestsGroup, ShellGroup, WindowGroup } from "../../../base/services/types";
import { EVENTS, textListSchema } from "./native";

const printFailureSchema = z.object({ message: z.string() });
const printEndSchema = z.object({ outcome: z.enum(["done", "cancelled", "failed"]) });

export function createDesktopShell(transport: CommandTransport): ShellGroup {
  return {
    openUrl: async (url) => void (await transport.invoke("opener/open_url", { url })),
    async openBundledNotices() {
      try {
        return (await transport.invoke("open_source_notices")) === true;
      } catch {
        return false;
      }
    },
    copyText,
    setWindowTitle: async (title) => void (await transport.invoke("window/set_title", { title })),
    printPage: async (width, height) => void (await transport.invoke("webview/print", { width, height })),
    onPrintFailed: (report) =>
      transport.listen(EVENTS.printFailed, (payload) => report(printFailureSchema.parse(payload).message)),
    // The print is over whatever the payload says; the outcome is only told on.
    onPrintEnded: (ended) =>
      transport.listen(EVENTS.printEnded, (payload) => ended(printEndSchema.safeParse(payload).data?.outcome ?? null)),
    snapshotWindow: async (maxWidth) =>
      asBytes(await transport.invoke("webview/snapshot", { maxWidth }), "webview/snapshot"),
  };
}

export function createDesktopWindow(transport: CommandTransport): WindowGroup {
  const destroy = async () => void (await transport.invoke("window/destroy"));
  return {
    // The host holds every close request back and tells the page; the window
    // goes only when the page destroys it.
    onCloseRequested(ask, fallback) {
      return transport.listen(EVENTS.closeRequested, async () => {
        if (!(await ask())) return;
        try {
          await destroy();
        } catch (failure) {
          if (!fallback) throw failure;
          await fallback();
        }
      });
    },
    onQuitRequested(ask, fallback) {
      return transport.listen(EVENTS.quitRequested, async () => {
        await transport.invoke("quit_ack").catch(() => undefined);
        const approved = await ask().catch(() => false);
        try {
          await transport.invoke("quit_reply", { approved });
        } catch {
          if (approved && fallback) await fallback();
        }
      });
    },
    close: destroy,
    setBackgroundColor: async (color) => void (await transport.invoke("window/set_background_color", { color })),
    async toggleFullscreen() {
      const now = (await transport.invoke("window/is_fullscreen")) === true;
      await transport.invoke("window/set_fullscreen", { fullscreen: !now });
    },
  };
}

const openFilesSchema = z.object({ paths: z.array(z.string()), source: z.enum(["launch", "second-instance"]) });
const LINK_PREFIX = "marrowlace:";

function links(payload: unknown): string[] {
  const urls = Array.isArray(payload) ? payload : [];
  return urls.filter((u): u is string => typeof u === "string" && u.toLowerCase().startsWith(LINK_PREFIX));
}

/**
 * Files and links the program is asked to open. The listeners are in place
 * before the pending queue is taken, so no path falls between the two.
 */
export function createDesktopOpenRequests(transport: CommandTransport): OpenRequestsGroup {
  return {
    async start(handler) {
      const pass = (request: OpenRequest) => handler(request);
      const stopFiles = await transport.listen(EVENTS.openFiles, (payload) => {
        const parsed = openFilesSchema.safeParse(payload);
        if (parsed.success) pass({ kind: "files", paths: parsed.data.paths, source: parsed.data.source });
      });
      const stopLinks = await transport.listen(EVENTS.deepLink, (payload) => {
        for (const url of links(payload)) pass({ kind: "link", url });
      });
      const stop = () => {
        stopFiles();
        stopLinks();
      };
      // Both questions go out together, each a round trip to the host; the
      // answers are passed in the same order as ever, files first.
      try {
        const taking = transport.invoke("take_pending_open_files");
        const current = transport.invoke("deep-link/get_current");
        current.catch(() => undefined);
        const pending = textListSchema.parse(await taking);
        if (pending.length > 0) pass({ kind: "files", paths: pending, source: "launch" });
        for (const url of links(await current)) pass({ kind: "link", url });
      } catch (failure) {
        stop();
        throw failure;
      }
      return stop;
    },
  };
}
