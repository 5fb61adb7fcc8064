// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DialogHost, OVERLAY_TEXT_EN, OverlayStore } from "../overlays";
import { createTranslator } from "../text";
import { RecentsStore, RecoveryStore, type RecoveryCandidate, type RecoveryDoc } from "../../app/persistence";
import { MemoryStorage } from "../../app/persistence/testing/memory-storage";
import { documentDialogs } from "./dialog-entries";
import { RecoveryDialog, type RecoveryDialogProps } from "./RecoveryDialog";
import { DOCUMENT_DIALOG_TEXT_EN } from "./text.en";

const NOW = new Date(2026, 11, 14, 9, 30).getTime();
const MIN = 60_000;
const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47]);
const t = createTranslator({
  ...OVERLAY_TEXT_EN,
  ...DOCUMENT_DIALOG_TEXT_EN,
  "craft.crossStitch.short": "Cross stitch",
});

let storage: MemoryStorage;
let recovery: RecoveryStore;
let recents: RecentsStore;

const doc = (name: string, minutesAgo: number, extra: Partial<RecoveryDoc> = {}): RecoveryDoc => ({
  docId: name.replace(/ /g, "-"),
  path: null,
  name,
  craft: "crossStitch",
  cols: 10,
  rows: 10,
  lastChangeAt: NOW - minutesAgo * MIN,
  snapshot: `${name.replace(/ /g, "-")}.marrowlace`,
  ...extra,
});

/** A session of a run that stopped `endedMinutesAgo` ago, with its snapshot and thumbnail files. */
function crashedSession(id: string, endedMinutesAgo: number, docs: readonly RecoveryDoc[]) {
  storage.put(
    `recovery/session-${id}.json`,
    JSON.stringify({ v: 2, instanceId: id, heartbeatAt: NOW - endedMinutesAgo * MIN, docs }),
  );
  for (const d of docs) {
    storage.put(`recovery/${d.snapshot}`, "not an archive");
    if (d.thumb) storage.put(`recovery/${d.thumb}`, PNG);
  }
}

function open(props: Partial<RecoveryDialogProps> & { candidates: readonly RecoveryCandidate[] }) {
  const close = vi.fn();
  const reopen = vi.fn(async (list: readonly RecoveryCandidate[]) => recovery.resolve(list));
  render(
    <RecoveryDialog
      mode="crash"
      store={recovery}
      recents={recents}
      reopen={reopen}
      close={close}
      t={t}
      locale="en"
      {...props}
    />,
  );
  return { close, reopen };
}

const itemNames = () =>
  within(screen.getByRole("list"))
    .getAllByRole("listitem")
    .map((li) => li.querySelector(".vq-recovery__name")!.textContent);
const button = (name: string) => screen.getByRole("button", { name });

beforeEach(async () => {
  vi.useFakeTimers({ now: NOW, toFake: ["Date"] });
  storage = new MemoryStorage(() => Date.now());
  recovery = new RecoveryStore({ storage, instanceId: "me" });
  recents = new RecentsStore(storage);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("RecoveryDialog", () => {
  it("pages twelve items five at a time, newest first, and goes back to the newest", async () => {
    crashedSession(
      "a",
      1,
      Array.from({ length: 12 }, (_, i) => doc(`Chart ${i + 1}`, i + 2)),
    );
    const candidates = await recovery.findCandidates();
    open({ candidates });
    expect(screen.getByRole("dialog", { name: "Marrowlace closed unexpectedly" })).toBeTruthy();
    expect(
      screen.getByText(
        "Your work is safe. Anything you don't open now waits under Recovered work on the Start screen.",
      ),
    ).toBeTruthy();
    expect(itemNames()).toEqual(["Chart 1", "Chart 2", "Chart 3", "Chart 4", "Chart 5"]);
    fireEvent.click(button("Show 5 more"));
    expect(itemNames()).toEqual(["Chart 6", "Chart 7", "Chart 8", "Chart 9", "Chart 10"]);
    fireEvent.click(button("Show 2 more"));
    expect(itemNames()).toEqual(["Chart 11", "Chart 12"]);
    fireEvent.click(button("Back to newest"));
    expect(itemNames()[0]).toBe("Chart 1");
    expect(screen.queryByRole("button", { name: "Back to newest" })).toBeNull();
  });

  it("shows each item's line, and in crash mode only the start-up candidates still pending", async () => {
    crashedSession("a", 1, [doc("Rose", 5), doc("Jumper", 3 * 60, { pieces: 3 }), doc("Gone", 2)]);
    crashedSession("b", 3 * 24 * 60, [doc("Old", 3 * 24 * 60)]);
    const found = await recovery.findCandidates();
    const given = found.filter((c) => c.docId !== "Old");
    await recovery.resolve(found.filter((c) => c.docId === "Gone"));
    open({ candidates: given });
    expect(itemNames()).toEqual(["Rose", "Jumper"]);
    expect(screen.getByText("Cross stitch · 5 min. ago")).toBeTruthy();
    expect(screen.getByText("3 pieces · 3 hr. ago")).toBeTruthy();
    expect(screen.getByText("Rose").getAttribute("title")).toBe("Rose");
    cleanup();
    open({ mode: "list", candidates: [] });
    expect(screen.getByRole("dialog", { name: "Recovered work" })).toBeTruthy();
    expect(
      screen.getByText("Charts Marrowlace kept when it closed unexpectedly. Open one, or let it go."),
    ).toBeTruthy();
    expect(itemNames()).toEqual(["Rose", "Jumper", "Old"]);
    expect(screen.getByText("Cross stitch · 3 days ago")).toBeTruthy();
  });

  it("draws its lines in the default locale when the system's tag is one the formats refuse", async () => {
    crashedSession("a", 1, [doc("Rose", 5)]);
    open({ candidates: await recovery.findCandidates(), locale: "C" });
    expect(screen.getByText(/^Cross stitch · .*5/)).toBeTruthy();
  });

  it("draws the item's own thumbnail, else a recent chart's opened soon after the session ended, else a grid", async () => {
    crashedSession("a", 10, [
      doc("Own", 11, { thumb: "Own.png", path: "/charts/own.marrowlace" }),
      doc("Recent", 12, { path: "/charts/recent.marrowlace" }),
      doc("Late", 13, { path: "/charts/late.marrowlace" }),
      doc("None", 14),
    ]);
    const recentThumb = "data:image/png;base64,AAAA";
    const entry = (path: string, openedAt: number) => ({
      path,
      name: path,
      craft: "crossStitch" as const,
      cols: 1,
      rows: 1,
      openedAt,
      thumb: recentThumb,
    });
    recents.touch(entry("/charts/own.marrowlace", NOW - 10 * MIN));
    recents.touch(entry("/charts/recent.marrowlace", NOW - 10 * MIN + 10_000));
    recents.touch(entry("/charts/late.marrowlace", NOW - 10 * MIN + 10_001));
    open({ candidates: await recovery.findCandidates() });
    const pictures = () =>
      within(screen.getByRole("list"))
        .getAllByRole("listitem")
        .map((li) => li.querySelector("img")?.getAttribute("src") ?? (li.querySelector("svg") ? "grid" : "?"));
    await waitFor(() => expect(pictures()[0]).toBe("data:image/png;base64,iVBORw=="));
    expect(pictures()).toEqual(["data:image/png;base64,iVBORw==", recentThumb, "grid", "grid"]);
  });
});

describe("RecoveryDialog actions", () => {
  it("restores one item, disabling every button while it runs, and closes once nothing is left", async () => {
    crashedSession("a", 1, [doc("Rose", 2), doc("Tulip", 3)]);
    const candidates = await recovery.findCandidates();
    let finish = () => {};
    const reopen = vi.fn(
      (list: readonly RecoveryCandidate[]) =>
        new Promise<void>((done) => (finish = () => void recovery.resolve(list).then(done))),
    );
    const { close } = open({ candidates, reopen });
    const [, tulipRestore] = screen.getAllByRole("button", { name: "Restore" });
    fireEvent.click(tulipRestore);
    fireEvent.click(button("Restore all"));
    expect(reopen).toHaveBeenCalledTimes(1);
    expect(reopen.mock.calls[0][0].map((c) => c.docId)).toEqual(["Tulip"]);
    const dialog = screen.getByRole("dialog");
    expect(
      within(dialog)
        .getAllByRole("button")
        .filter((b) => !b.hasAttribute("disabled"))
        .map((b) => b.getAttribute("aria-label") ?? b.textContent),
    ).toEqual(["Close"]);
    await act(async () => finish());
    expect(itemNames()).toEqual(["Rose"]);
    expect(button("Restore all").hasAttribute("disabled")).toBe(false);
    fireEvent.click(button("Discard"));
    await waitFor(() => expect(close).toHaveBeenCalled());
    expect(storage.names()).toEqual([]);
  });

  it("restores every item of every page with Restore all, and frees the buttons when the reopen fails", async () => {
    crashedSession(
      "a",
      1,
      Array.from({ length: 7 }, (_, i) => doc(`Chart ${i + 1}`, i + 2)),
    );
    const candidates = await recovery.findCandidates();
    const reopen = vi.fn(async (_list: readonly RecoveryCandidate[]) => {
      throw new Error("the disk went away");
    });
    open({ candidates, reopen });
    fireEvent.click(button("Restore all"));
    expect(reopen.mock.calls[0][0].map((c) => c.docId)).toEqual(candidates.map((c) => c.docId));
    await waitFor(() => expect(button("Restore all").hasAttribute("disabled")).toBe(false));
    expect(itemNames()).toHaveLength(5);
  });

  it("sends a crash report with the newest change's time, only after a crash and when reports exist", async () => {
    crashedSession("a", 1, [doc("Rose", 75), doc("Tulip", 80)]);
    const candidates = await recovery.findCandidates();
    const sendReport = vi.fn();
    const { close } = open({ candidates, sendReport });
    fireEvent.click(button("Send a crash report"));
    expect(close).toHaveBeenCalled();
    expect(sendReport).toHaveBeenCalledWith(
      "Marrowlace closed unexpectedly after 08:15, when it last saved your work.",
    );
    cleanup();
    open({ candidates });
    expect(screen.queryByRole("button", { name: "Send a crash report" })).toBeNull();
    cleanup();
    open({ mode: "list", candidates: [], sendReport });
    expect(screen.queryByRole("button", { name: "Send a crash report" })).toBeNull();
  });
});

describe("documentDialogs", () => {
  it("draws the recovery kind the overlay store opens, focused on Restore all", async () => {
    crashedSession("a", 1, [doc("Rose", 2)]);
    const candidates = await recovery.findCandidates();
    const overlays = new OverlayStore();
    const reopen = vi.fn(async (list: readonly RecoveryCandidate[]) => recovery.resolve(list));
    render(
      <DialogHost store={overlays} dialogs={documentDialogs({ recovery, recents, reopen, t, platform: "linux" })} />,
    );
    act(() => overlays.openDialog({ kind: "recovery", mode: "crash", candidates }));
    expect(document.activeElement).toBe(button("Restore all"));
    fireEvent.click(button("Restore all"));
    await waitFor(() => expect(overlays.getSnapshot().dialogs).toEqual([]));
    expect(reopen).toHaveBeenCalledTimes(1);
  });
});
