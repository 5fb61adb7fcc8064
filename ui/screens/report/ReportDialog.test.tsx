// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MemoryStorage } from "../../app/persistence/testing/memory-storage";
import type { ServiceResponse } from "../../base/services/types";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { CoreProvider, type AppCore } from "../../shell/core";
import { OverlayProvider } from "../../shell/overlays";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";
import { SupportOutbox } from "../../shell/support";
import { createTranslator } from "../../shell/text";
import { CrashBoundary } from "../../shell/crash";
import { CrashReport } from "./CrashReport";
import { ReportDialog } from "./ReportDialog";
import type { ReportParams } from "./model";

// jsdom cannot draw the page: the window's picture is a fixed small PNG.
const PICTURE = { bytes: new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3, 4]), width: 640, height: 360 };
vi.mock("../../shell/support", async (original) => ({
  ...(await original<typeof import("../../shell/support")>()),
  captureWindowScreenshot: async () => PICTURE,
}));

const ON = {
  ...BUILT_IN_CONFIG,
  flags: {
    ...BUILT_IN_CONFIG.flags,
    support: {
      reportRetentionDays: 30,
      appReports: {
        enabled: true,
        maxMessageChars: 5000,
        maxLogBytes: 65536,
        maxChartBytes: 4_000_000,
        maxScreenshotBytes: 1_000_000,
      },
    },
  },
};

interface Setup {
  readonly online?: boolean;
  readonly answer?: ServiceResponse | Error;
  readonly params?: Partial<ReportParams>;
  readonly savePath?: string | null;
  /** What is drawn inside the core; the dialog when absent. */
  readonly view?: (onClose: () => void) => ReactNode;
}

function setup({ online = false, answer, params = {}, savePath = "/home/ada/report.txt", view }: Setup = {}) {
  const t = createTranslator(SHELL_TABLE_EN);
  const storage = new MemoryStorage(() => 0);
  const request = vi.fn(async () => {
    if (answer instanceof Error) throw answer;
    return answer ?? { status: 200, body: '{"ok":true,"ticket":"MRL-7"}', etag: null, retryAfter: null };
  });
  const api = { available: true, request };
  const written = new Map<string, Uint8Array>();
  const files = {
    pickExportLocation: vi.fn(async () => savePath),
    writeExport: vi.fn(async (path: string, bytes: Uint8Array) => void written.set(path, bytes)),
    pickSaveLocation: vi.fn(async () => null),
    write: vi.fn(async () => undefined),
  };
  const copied: string[] = [];
  const config = online ? ON : BUILT_IN_CONFIG;
  const snapshot = { config, source: "defaults" };
  const log = { info: vi.fn(), warn: vi.fn(), recent: () => ["app.start version=1.0.2", "chart.open"] };
  const supportOutbox = new SupportOutbox({ storage, api, log, enabled: () => online, onResult: () => undefined });
  const toasts: string[] = [];
  const core = {
    t,
    services: {
      platform: { os: "linux", runtime: "desktop" },
      appVersion: async () => "1.0.2",
      osDetails: async () => ({ version: "6.12.9", arch: "x86_64" }),
      api,
      files,
      shell: {
        copyText: async (text: string) => copied.push(text) > 0,
        openUrl: vi.fn(async () => undefined),
      },
    },
    log,
    scrub: { homeDir: "/home/ada" },
    documents: { activeChart: undefined, hasPhotos: () => false, chartBytes: async () => null },
    remoteConfig: { subscribe: () => () => undefined, getSnapshot: () => snapshot, config },
    supportOutbox,
    account: { getSnapshot: () => ({ profile: null, tokenKept: "memory" }) },
    overlays: { showToast: (toast: { message: string }) => void toasts.push(toast.message) },
  } as unknown as AppCore;
  const onClose = vi.fn();
  render(
    <CoreProvider core={core}>
      <OverlayProvider t={t}>
        {view ? (
          view(onClose)
        ) : (
          <ReportDialog params={{ prefill: "", crash: null, type: "bug", ...params }} onClose={onClose} />
        )}
      </OverlayProvider>
    </CoreProvider>,
  );
  return { request, files, written, copied, onClose, storage, supportOutbox, toasts, log };
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const describe_ = (text: string) =>
  fireEvent.change(screen.getByRole("textbox", { name: /What happened\?/ }), { target: { value: text } });
/** The report exists once the environment has been read: the buttons that need it come on. */
const ready = (name: string | RegExp) =>
  waitFor(() => expect((button(name) as HTMLButtonElement).disabled).toBe(false));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("the report dialog", () => {
  it("with sending off offers save and copy only, and saves the text through the export path", async () => {
    const { files, written } = setup({ savePath: "/home/ada/report.txt" });
    expect(screen.getByText(/can’t send this by itself right now.*support@/)).toBeTruthy();
    expect(screen.queryByRole("button", { name: /^Send/ })).toBeNull();
    await ready("Save to a file…");

    fireEvent.click(button("Save to a file…"));
    expect(await screen.findByText("Tell us what happened first.")).toBeTruthy();
    expect(files.pickExportLocation).not.toHaveBeenCalled();

    describe_("The palette went blank");
    fireEvent.click(button("Save to a file…"));
    expect(await screen.findByText(/^Saved\. Email it to support@/)).toBeTruthy();
    expect(files.pickExportLocation).toHaveBeenCalledWith(
      expect.objectContaining({
        kind: "txt",
        suggestedName: expect.stringMatching(/^Marrowlace report \d{4}-\d\d-\d\d\.txt$/),
      }),
    );
    const text = new TextDecoder().decode(written.get("/home/ada/report.txt"));
    expect(text).toContain("What happened:\nThe palette went blank\n");
    expect(text).toContain("System: linux 6.12.9 x86_64\n");
  });

  it("the window picture is offered next to the saved report", async () => {
    const { files } = setup({ savePath: "/home/ada/notes/report.txt" });
    await ready("Save to a file…");
    describe_("The palette went blank");
    fireEvent.click(screen.getByRole("switch", { name: "Include a picture of the window" }));
    await screen.findByRole("button", { name: "Open the picture at full size" });
    fireEvent.click(button("Save to a file…"));
    await waitFor(() => expect(files.pickExportLocation).toHaveBeenCalledTimes(2));
    const [first, second] = files.pickExportLocation.mock.calls.map((call: unknown[]) => call[0]);
    expect(first).not.toHaveProperty("defaultFolder");
    expect(second).toEqual(expect.objectContaining({ kind: "png", defaultFolder: "/home/ada/notes" }));
  });

  it("a feature request goes as text only", async () => {
    setup({ params: { type: "feature" } });
    await ready("Save to a file…");
    expect(screen.getByText(/Only what you write here is sent/)).toBeTruthy();
    expect(screen.queryByRole("switch")).toBeNull();
    expect(screen.getByText("Feature request")).toBeTruthy();
  });

  it("an e-mail address that is not one stops the send", async () => {
    const { request } = setup({ online: true });
    await ready("Send to Marrowlace");
    describe_("It broke");
    fireEvent.change(screen.getByRole("textbox", { name: /Your email/ }), { target: { value: "ada@home" } });
    fireEvent.click(button("Send to Marrowlace"));
    expect(await screen.findByText("This doesn’t look like an email address.")).toBeTruthy();
    expect(request).not.toHaveBeenCalled();
  });

  it("sends once, without a token, and shows the reference", async () => {
    const { request, log } = setup({ online: true });
    await ready("Send to Marrowlace");
    describe_("It broke");
    fireEvent.click(button("Send to Marrowlace"));
    expect(await screen.findByText("MRL-7")).toBeTruthy();
    expect(request).toHaveBeenCalledTimes(1);
    const sent = request.mock.calls[0] as unknown as [{ path: string; body: string; token?: string }];
    expect(sent[0].path).toBe("/api/v1/support/reports");
    expect(sent[0].token).toBeUndefined();
    expect(JSON.parse(sent[0].body)).toMatchObject({ description: "It broke", osVersion: "6.12.9", arch: "x86_64" });
    expect(log.info).toHaveBeenCalledWith("report.prepared", expect.objectContaining({ via: "https", ok: "true" }));
  });

  it.each([
    [
      "reports_off",
      { status: 503, body: '{"ok":false,"code":"reports_off"}' },
      "Sending reports is switched off right now.",
    ],
    ["a failure on our side", { status: 503, body: "{}" }, "This didn’t send. The problem is on our side."],
  ])("after %s shows its banner and keeps what was written", async (_name, response, title) => {
    setup({ online: true, answer: { ...response, etag: null, retryAfter: null } });
    await ready("Send to Marrowlace");
    describe_("It broke");
    fireEvent.click(button("Send to Marrowlace"));
    expect(await screen.findByText(title)).toBeTruthy();
    expect((screen.getByRole("textbox", { name: /What happened\?/ }) as HTMLTextAreaElement).value).toBe("It broke");
    if (title.startsWith("Sending reports is switched off")) {
      // Save and copy for the rest of the dialog's life.
      expect(screen.queryByRole("button", { name: "Send to Marrowlace" })).toBeNull();
      expect(button("Save to a file…")).toBeTruthy();
    } else {
      expect(button("Try again")).toBeTruthy();
    }
  });

  it("offline, queues the report, closes and offers to cancel it", async () => {
    const { supportOutbox, onClose, toasts, storage } = setup({ online: true });
    await ready("Send to Marrowlace");
    act(() => void window.dispatchEvent(new Event("offline")));
    expect(await screen.findByText("You’re offline.")).toBeTruthy();
    describe_("It broke");
    fireEvent.click(button("Send when online"));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(toasts).toEqual(["The report will be sent when you’re back online."]);
    expect(supportOutbox.list()).toHaveLength(1);
    expect(await storage.list("local", "support-outbox")).toHaveLength(1);
  });

  it("the full-size picture lies over the form, which keeps what was written", async () => {
    vi.stubGlobal(
      "URL",
      class extends URL {
        static override createObjectURL = () => "blob:picture";
        static override revokeObjectURL = () => undefined;
      },
    );
    setup();
    await ready("Save to a file…");
    describe_("The palette went blank");
    fireEvent.click(screen.getByRole("switch", { name: "Include a picture of the window" }));
    // As from the keyboard: the thumbnail has the focus when it is pressed.
    const thumb = await screen.findByRole("button", { name: "Open the picture at full size" });
    thumb.focus();
    fireEvent.click(thumb);

    const viewer = screen.getByRole("dialog", { name: "The picture of the window" });
    expect(viewer.textContent).toContain("640 × 360");
    const form = screen.getByRole("dialog", { name: "Send feedback" });
    expect(form.compareDocumentPosition(viewer) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(document.activeElement === viewer || viewer.contains(document.activeElement)).toBe(true);

    // Escape closes the viewer alone; the form is as it was.
    fireEvent.keyDown(viewer, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "The picture of the window" })).toBeNull();
    expect(screen.getByRole("dialog", { name: "Send feedback" })).toBe(form);
    expect((screen.getByRole("textbox", { name: /What happened\?/ }) as HTMLTextAreaElement).value).toBe(
      "The palette went blank",
    );
    expect(screen.getByRole("switch", { name: "Include a picture of the window" }).getAttribute("aria-checked")).toBe(
      "true",
    );
    expect(document.activeElement).toBe(thumb);
  });

  it("a crash report names the error and carries no window picture", async () => {
    setup({ params: { crash: "TypeError: x is undefined\n  Marrowlace 1.0.2 · 14:05" } });
    await ready("Save…");
    expect(screen.getByText(/TypeError: x is undefined/)).toBeTruthy();
    expect(screen.queryByRole("switch", { name: "Include a picture of the window" })).toBeNull();
    expect(
      screen.getByText("Look it over first. Nothing leaves your computer unless you save or copy it."),
    ).toBeTruthy();
  });

  it("the crash screen's report opens the crash form over the note of the crash", async () => {
    const Broken = () => {
      throw new TypeError("cells is undefined");
    };
    setup({
      view: () => (
        <CrashBoundary
          t={createTranslator(SHELL_TABLE_EN)}
          log={{ error: () => undefined }}
          lastRecoveryAt={() => null}
          appVersion={async () => "1.0.2"}
          scrub={{ homeDir: null }}
          report={CrashReport}
        >
          <Broken />
        </CrashBoundary>
      ),
    });
    fireEvent.click(button("Look over a crash report"));
    expect(await screen.findByRole("dialog", { name: "Send a crash report" })).toBeTruthy();
    expect(document.querySelector(".vq-report__crash")?.textContent).toMatch(
      /^TypeError: cells is undefined\n( {2}in .+\n)? {2}Marrowlace 1\.0\.2 · \d\d:\d\d$/,
    );
  });
});
