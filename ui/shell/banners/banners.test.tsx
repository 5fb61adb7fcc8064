// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DOCUMENTS_STRINGS_EN, type ChartTab, type TabNotice } from "../../app/manager";
import { ExternalStore } from "../../base/stores";
import { chartTab, testCore } from "../tabs/testing/core";
import { createTranslator, overlayTables } from "../text";
import type { RemoteBannerSource, RemoteMessage } from "./config-banners";
import { folderOfPath } from "./folder-of-path";
import { noticeBanner, type NoticeContext } from "./notice-banner";
import { TabNoticeBar } from "./TabNoticeBar";
import { BANNER_TEXT_EN } from "./text.en";
import { isVersionBelow } from "./version";

afterEach(cleanup);

const texts = [DOCUMENTS_STRINGS_EN, BANNER_TEXT_EN];
const t = createTranslator(overlayTables(...texts));

describe("folder of a path", () => {
  it.each([
    ["/home/ann/Charts/Rose.marrowlace", "/home/ann/Charts"],
    ["C:\\Users\\ann\\Rose.marrowlace", "C:\\Users\\ann"],
    ["D:\\Rose.marrowlace", "D:\\"],
    ["Rose.marrowlace", null],
    ["/Rose.marrowlace", null],
  ])("%s → %s", (path, folder) => {
    expect(folderOfPath(path)).toBe(folder);
  });
});

describe("save failure notices", () => {
  const context = (path: string | null, os: NoticeContext["os"] = "windows"): NoticeContext => ({
    t,
    os,
    name: "Rose",
    path,
    trackingLocked: false,
    hasUpdater: false,
  });
  const saveFailed = (error: string, refusedBy: "app" | null = null) =>
    ({ kind: "saveFailed", error, refusedBy }) as TabNotice;
  it.each([
    [
      "refused by the system, in a folder",
      saveFailed("noPermission"),
      "C:\\Charts\\Rose.marrowlace",
      "windows",
      "Marrowlace can't save “Rose” in C:\\Charts.",
      "Windows refused permission",
      ["Save somewhere else…"],
    ],
    [
      "refused by the program itself",
      saveFailed("noPermission", "app"),
      "/home/ann/Rose.marrowlace",
      "linux",
      "Marrowlace can't save “Rose” in /home/ann.",
      "Marrowlace itself wasn't allowed",
      ["Try again", "Save somewhere else…"],
    ],
    [
      "refused on macOS",
      saveFailed("noPermission"),
      "/Users/ann/Rose.marrowlace",
      "macos",
      "Marrowlace can't save “Rose” in /Users/ann.",
      "macOS refused",
      ["Save somewhere else…"],
    ],
    [
      "refused on Linux",
      saveFailed("noPermission"),
      "/home/ann/Rose.marrowlace",
      "linux",
      "Marrowlace can't save “Rose” in /home/ann.",
      "Linux refused",
      ["Save somewhere else…"],
    ],
    [
      "a path without separator",
      saveFailed("noPermission"),
      "Rose.marrowlace",
      "windows",
      "This folder won't let Marrowlace save here.",
      undefined,
      ["Save somewhere else…"],
    ],
    [
      "a full disk",
      saveFailed("diskFull"),
      "/a/Rose.marrowlace",
      "linux",
      "Your computer is out of space, so we couldn't save. Your work is still here.",
      undefined,
      ["Try again", "Save somewhere else…"],
    ],
    [
      "a drive gone",
      saveFailed("notFound"),
      "/a/Rose.marrowlace",
      "linux",
      "We can't reach the folder where “Rose” is saved. Maybe a drive was unplugged? Your changes are kept safe in Marrowlace.",
      undefined,
      ["Try again", "Save somewhere else…"],
    ],
    [
      "a name too long",
      saveFailed("nameTooLong"),
      "/a/Rose.marrowlace",
      "linux",
      "The name “Rose” is too long for this computer to save. Your work is still here: save it under a shorter name.",
      undefined,
      ["Save somewhere else…"],
    ],
    [
      "a folder where the chart was",
      saveFailed("notAFile"),
      "/a/Rose.marrowlace",
      "linux",
      "There's a folder where “Rose” was, so it can't be saved there. Your work is still here: save it somewhere else.",
      undefined,
      ["Save somewhere else…"],
    ],
    [
      "anything else",
      saveFailed("io"),
      "/a/Rose.marrowlace",
      "linux",
      "Something went wrong on our side. Your chart is safe.",
      undefined,
      ["Try again", "Save somewhere else…"],
    ],
  ] as const)("%s", (_case, notice, path, os, title, body, buttons) => {
    const banner = noticeBanner(notice, context(path, os));
    expect(banner.title).toBe(title);
    if (body === undefined) expect(banner.body).toBeUndefined();
    else expect(banner.body).toContain(body);
    expect(banner.buttons.map((b) => b.label)).toEqual(buttons);
    expect([banner.kind, banner.alert]).toEqual(["warning", true]);
  });
});

function noticeBar(tab: ChartTab) {
  const harness = testCore({ tabs: [tab], texts });
  const view = render(harness.wrap(<TabNoticeBar tab={tab} />));
  return { ...harness, show: (next: ChartTab) => view.rerender(harness.wrap(<TabNoticeBar tab={next} />)) };
}

describe("tab notice bar", () => {
  it("'Load the other version' stays disabled while progress tracking locks the chart", () => {
    const tab = chartTab("c", { name: "Rose", notice: { kind: "conflict", loadFailed: false }, trackingLocked: true });
    const { documents, show } = noticeBar(tab);
    expect(screen.getByRole("alert").textContent).toContain("“Rose” was changed outside Marrowlace.");
    expect(screen.getByText("Track progress is on — leave it to edit")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Load the other version" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Keep mine" }));
    expect(documents.resolveConflict).toHaveBeenCalledWith("c", "keepMine");
    show({ ...tab, trackingLocked: false });
    fireEvent.click(screen.getByRole("button", { name: "Load the other version" }));
    expect(documents.resolveConflict).toHaveBeenLastCalledWith("c", "loadOther");
  });

  it("a read-only notice is dismissed through the manager", () => {
    const { documents } = noticeBar(
      chartTab("c", { notice: { kind: "readOnly", reason: "openElsewhere", version: null } }),
    );
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(documents.setNotice).toHaveBeenCalledWith("c", null);
  });

  it("a failed recovery copy comes first and offers to save now", () => {
    const { documents } = noticeBar(
      chartTab("c", {
        recoveryFailed: true,
        lastRecoveryAt: null,
        notice: { kind: "readOnly", reason: "incompleteFile", version: null },
      }),
    );
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toContain("A recovery copy may not include your latest changes.");
    expect(
      alert.compareDocumentPosition(screen.getByText(/Some information in this file/)) &
        Node.DOCUMENT_POSITION_FOLLOWING,
    ).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(documents.saveNow).toHaveBeenCalledWith("c");
  });

  it("choosing where to save says where it saves now, or announces that the folder still refuses", async () => {
    const { documents, overlays } = noticeBar(
      chartTab("c", { notice: { kind: "folderBlocked", problem: "noPermission", folder: "/locked" } }),
    );
    expect(screen.getByRole("alert").textContent).toContain("Marrowlace isn't allowed to write to /locked.");
    documents.chooseChartsFolder.mockResolvedValueOnce("/home/ann/Patterns");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose where to save" })));
    expect(overlays.getSnapshot().toasts.map((toast) => toast.message)).toEqual([
      "Saving to /home/ann/Patterns from now on.",
    ]);
    documents.chartsFolderProblem = { kind: "noPermission" };
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose where to save" })));
    expect(overlays.getSnapshot().announcement?.text).toBe(
      "Marrowlace still can't write there. Try another folder — one inside your home folder usually works.",
    );
  });
});

function remoteSource(
  flags: { maintenance?: { active: boolean; message: string }; minimumVersion?: string | null },
  messages: RemoteMessage[] = [],
) {
  const store = new ExternalStore({ flags });
  const source: RemoteBannerSource = {
    get config() {
      return store.getSnapshot();
    },
    subscribe: store.subscribe,
    messages: () => messages,
  };
  return { source, set: (next: typeof flags) => store.setState({ flags: next }) };
}

describe("configuration banners", () => {
  async function mount(source: RemoteBannerSource, appVersion = "1.0.2") {
    // Imported afresh, so that after `vi.resetModules()` they are those of a new run.
    const { ConfigBanners } = await import("./ConfigBanners");
    const { testCore: freshCore } = await import("../tabs/testing/core");
    const harness = freshCore({ texts });
    const openUrl = vi.fn(async () => undefined);
    (harness.core.services as { shell?: unknown }).shell = { openUrl };
    const view = render(
      harness.wrap(<ConfigBanners remote={source} appVersion={appVersion} serviceDomain="marrowlace.example" />),
    );
    return { ...harness, view, openUrl };
  }

  it("a service notice whose message is blank shows nothing; a real one shows", async () => {
    const remote = remoteSource({ maintenance: { active: true, message: "   " } });
    const { view } = await mount(remote.source);
    expect(view.container.innerHTML).toBe("");
    act(() => remote.set({ maintenance: { active: true, message: "Sync is down until noon." } }));
    expect(screen.getByRole("region", { name: "Announcements" }).textContent).toContain(
      "Service notice Sync is down until noon.",
    );
  });

  it("a dismissed version banner stays away for the rest of the run and is back after a restart", async () => {
    const remote = remoteSource({ minimumVersion: "1.1.0-rc.2" });
    const first = await mount(remote.source);
    expect(screen.getByText("Please update Marrowlace to version 1.1.0 Release candidate 2 or later")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("region")).toBeNull();
    first.view.unmount();
    await mount(remote.source);
    expect(screen.queryByRole("region")).toBeNull();
    cleanup();
    vi.resetModules();
    await mount(remote.source);
    expect(screen.getByRole("region", { name: "Announcements" })).toBeTruthy();
  });

  it("a message's link opens its page on the service's site; a link off the site is not offered", async () => {
    const message = (id: string, path: string): RemoteMessage => ({
      id,
      severity: "warning",
      title: `T${id}`,
      body: "B",
      link: { label: `L${id}`, path },
    });
    const { openUrl } = await mount(
      remoteSource({}, [message("1", "/news/spring"), message("2", "@evil.example/x"), message("3", "//evil.example")])
        .source,
    );
    expect(screen.queryByRole("button", { name: "L2" })).toBeNull();
    expect(screen.queryByRole("button", { name: "L3" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "L1" }));
    expect(openUrl).toHaveBeenCalledWith("https://marrowlace.example/news/spring");
  });

  it.each([
    ["1.0.2", "1.1.0", true],
    ["1.1.0-beta.3", "1.1.0", true],
    ["1.1.0-beta.10", "1.1.0-beta.9", false],
    ["1.1.0+build.5", "1.1.0", false],
    ["2.0.0", "1.9.9", false],
    ["unknown", "1.0.0", false],
  ])("%s below %s: %s", (running, minimum, below) => {
    expect(isVersionBelow(running, minimum)).toBe(below);
  });
});
