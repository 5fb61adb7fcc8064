// @vitest-environment jsdom
// The follow-on-my-phone dialog over the stand-in service's share desk, in-process, on fake timers.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ShareDesk } from "../../../src/service/testing/share.mjs";
import { ProgressStore } from "../../app/progress";
import { MemoryStorage } from "../../app/persistence/testing/memory-storage";
import { deskChannel, twoColourChart } from "../../app/sharing/testing";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { CoreProvider, type AppCore } from "../../shell/core";
import { OverlayProvider } from "../../shell/overlays";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";
import { createTranslator } from "../../shell/text";
import { loadShareSnapshot } from "../../sharing";
import { FollowPhoneDialog } from "./FollowPhoneDialog";
import { shareManagerFor } from "./manager";

const CHART = "tulip-1";

function makeCore({ offline = false } = {}) {
  const desk = new ShareDesk();
  desk.setOrigin("https://marrowlace.orlendale.com");
  const api = deskChannel(desk, { offline });
  const storage = new MemoryStorage();
  const t = createTranslator(SHELL_TABLE_EN);
  const core = {
    t,
    services: { api, storage, shell: { copyText: async () => true } },
    documents: {
      activeChart: {
        id: "tab-1",
        path: null,
        name: "Tulip",
        doc: { pattern: twoColourChart(CHART, 2, 3, [1, 2, 2, 1, 1, 1]) },
      },
    },
    progress: new ProgressStore(storage),
    remoteConfig: { config: BUILT_IN_CONFIG, subscribe: () => () => undefined },
    account: {
      getSnapshot: () => ({ profile: { id: "a", email: "ada@example.org" }, tokenKept: "memory" }),
      subscribe: () => () => undefined,
      accessToken: () => "token",
    },
    settings: { get: () => ({ instructionFormat: null }) },
    overlays: { showToast: vi.fn(), openDialog: vi.fn() },
    log: { info: vi.fn() },
  } as unknown as AppCore;
  return { core, desk };
}

function open(core: AppCore) {
  const onClose = vi.fn();
  render(
    <CoreProvider core={core}>
      <OverlayProvider t={core.t}>
        <FollowPhoneDialog onClose={onClose} />
      </OverlayProvider>
    </CoreProvider>,
  );
  return onClose;
}

/** Lets the fake clock run, with the service's answers and React's updates in between. */
const pass = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

/** The phone opens the link: the tester route marks its first use. */
function phoneOpens(core: AppCore, desk: ShareDesk) {
  const { url } = shareManagerFor(core).follow(CHART)!.link;
  desk.answer("GET", "/api/v1/shared", { authorization: `Bearer ${url.split("/").pop()}` }, Buffer.from(""), undefined);
}

// The dialog loads the snapshot builder when it opens; loaded once here, so that only the fake clock paces the tests.
beforeAll(async () => {
  await loadShareSnapshot();
});
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the follow-on-my-phone dialog", () => {
  it("shows the link's QR code, asks every 3 s until the phone opens it, then closes 2 s after connecting", async () => {
    const { core, desk } = makeCore();
    const onClose = open(core);
    expect(screen.getByText("Getting the link ready…")).toBeTruthy();
    await pass(0);
    const qr = screen.getByRole("img", { name: "QR code for the link to this pattern" });
    expect(qr.querySelector("rect")?.getAttribute("fill")).toBe("#ffffff");
    expect(qr.querySelector("path")?.getAttribute("fill")).toBe("#000000");
    expect(screen.getByText("Scan with your phone's camera.")).toBeTruthy();
    expect(desk.state()[0].pattern.purpose).toBe("follow");

    phoneOpens(core, desk);
    await pass(2_999);
    expect(screen.queryByText("Your phone is connected.")).toBeNull();
    await pass(1);
    expect(screen.getByText("Your phone is connected.")).toBeTruthy();
    await pass(1_999);
    expect(onClose).not.toHaveBeenCalled();
    await pass(1);
    expect(onClose).toHaveBeenCalled();
  });

  it("opened on a link already connected, stays open", async () => {
    const { core, desk } = makeCore();
    open(core);
    await pass(0);
    phoneOpens(core, desk);
    await pass(3_000);
    cleanup();
    const onClose = open(core);
    await pass(0);
    expect(screen.getByText("Your phone is connected.")).toBeTruthy();
    await pass(10_000);
    expect(onClose).not.toHaveBeenCalled();
  });

  it("Stop following ends the share and closes", async () => {
    const { core, desk } = makeCore();
    const onClose = open(core);
    await pass(0);
    fireEvent.click(screen.getByRole("button", { name: "Stop following" }));
    await pass(0);
    expect(onClose).toHaveBeenCalled();
    expect(desk.state()[0].pattern.status).toBe("ended");
    expect(shareManagerFor(core).follow(CHART)).toBeNull();
  });

  it("with the service unreachable, asks to connect and offers no code", async () => {
    const { core } = makeCore({ offline: true });
    open(core);
    await pass(0);
    expect(screen.getByText("Connect to the internet to follow on your phone.")).toBeTruthy();
    expect(screen.queryByRole("img")).toBeNull();
    expect(screen.queryByRole("button", { name: "Stop following" })).toBeNull();
  });
});
