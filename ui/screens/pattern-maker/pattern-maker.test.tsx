// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { findGarmentEngine } from "../../garments";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { CoreProvider, type AppCore } from "../../shell/core";
import { BUILT_IN_CONFIG, type RemoteConfig } from "../../shell/remote-config";
import { shellCore } from "../../shell/tabs/testing/fixtures";
import { createTranslator } from "../../shell/text";
import { PatternMakerScreen } from "./PatternMakerScreen";
import { rememberedState, rememberState } from "./state/memory";
import { initialState } from "./state/state";

function renderScreen(config: RemoteConfig = BUILT_IN_CONFIG) {
  const t = createTranslator(SHELL_TABLE_EN);
  const openUrl = vi.fn(async (_url: string) => undefined);
  const parts = shellCore({ t, documents: {}, shell: { openUrl } });
  const snapshot = { config, source: "defaults" };
  const remoteConfig = { config, subscribe: () => () => undefined, getSnapshot: () => snapshot };
  const log = { info: vi.fn(), warn: vi.fn(), error: vi.fn() };
  const core = { ...parts.core, remoteConfig, log } as unknown as AppCore;
  const onClose = vi.fn();
  const view = render(
    <CoreProvider core={core}>
      <PatternMakerScreen tabId="start" onClose={onClose} />
    </CoreProvider>,
  );
  return { view, onClose, openUrl };
}

const row = (name: string) => screen.getByRole("button", { name });
const chosen = () => screen.getAllByRole("button", { pressed: true }).filter((node) => node.dataset.card);

function setHeight(height: number) {
  Object.defineProperty(window, "innerHeight", { configurable: true, value: height });
}

afterEach(() => {
  cleanup();
  rememberState(null);
  setHeight(900);
});

describe("the garment step", () => {
  it("opens on the first available card, chosen at once, with the title focused", () => {
    renderScreen();
    expect(chosen().map((node) => node.dataset.card)).toEqual(["varsity"]);
    expect(rememberedState()?.cardId).toBe("varsity");
    expect(document.activeElement?.textContent).toMatch(/^What would you like to make\?/);
    expect(screen.getByText("Garments: 11")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Tops (5)" })).toBeTruthy();
  });

  it("moves through the cards with the keyboard, one tab stop, stopping at the ends", () => {
    renderScreen();
    const list = row("Varsity jacket").parentElement!.parentElement!.parentElement!;
    expect(screen.getAllByRole("button").filter((node) => node.dataset.card && node.tabIndex === 0)).toHaveLength(1);
    fireEvent.keyDown(list, { key: "ArrowDown" });
    expect(chosen()[0].dataset.card).toBe("pullover");
    expect(document.activeElement).toBe(row("Pullover sweater"));
    fireEvent.keyDown(list, { key: "End" });
    expect(chosen()[0].dataset.card).toBe("dress");
    fireEvent.keyDown(list, { key: "ArrowDown" });
    expect(chosen()[0].dataset.card).toBe("dress");
    fireEvent.keyDown(list, { key: "Home" });
    expect(chosen()[0].dataset.card).toBe("varsity");
    expect(screen.getAllByRole("button").filter((node) => node.dataset.card && node.tabIndex === 0)).toEqual([
      row("Varsity jacket"),
    ]);
  });

  it("shows the chosen card's picture, description and sizes in the detail panel", () => {
    rememberState({ ...initialState(findGarmentEngine("varsity-jacket-womens")!), cardId: "varsity" });
    renderScreen();
    const panel = screen.getByRole("complementary", { name: "Varsity jacket" });
    expect(panel.querySelector("[data-picture]")?.getAttribute("data-picture")).toBe("varsity-womens");
    expect(within(panel).getByRole("img", { name: /^A women's varsity jacket/ })).toBeTruthy();
    expect(within(panel).getByText("Digital preview")).toBeTruthy();
    expect(within(panel).getByRole("region", { name: "Garment description" }).tabIndex).toBe(0);
    expect(within(panel).getByText("Men's XS to 5X · Women's XS to 4X · Children's NB to 14")).toBeTruthy();
    expect(within(panel).getByRole("button", { name: "Selected", pressed: true })).toBeTruthy();
    fireEvent.click(row("Scarf"));
    expect(
      within(screen.getByRole("complementary", { name: "Scarf" })).getByText("All ages Child to Adult L"),
    ).toBeTruthy();
  });

  it("is restored as it was when opened again in this run", () => {
    const first = renderScreen();
    fireEvent.click(row("Overalls"));
    first.view.unmount();
    renderScreen();
    expect(chosen().map((node) => node.dataset.card)).toEqual(["overalls"]);
  });

  it("keeps Next waiting with its reason shown; Cancel closes", () => {
    const { onClose } = renderScreen();
    const next = screen.getByRole("button", { name: "Next: your measurements" }) as HTMLButtonElement;
    expect(next.disabled).toBe(true);
    expect(next.getAttribute("aria-describedby")).toBeTruthy();
    expect(document.getElementById(next.getAttribute("aria-describedby")!)?.textContent).toBe(
      "The measurements, colors and review steps are not in this build yet.",
    );
    expect(screen.getByText("Everything you choose can be changed later in the wizard.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("the beta notice", () => {
  const withGroup = (group: Partial<RemoteConfig["flags"]["patternMaker"]>): RemoteConfig => ({
    ...BUILT_IN_CONFIG,
    flags: { ...BUILT_IN_CONFIG.flags, patternMaker: { ...BUILT_IN_CONFIG.flags.patternMaker, ...group } },
  });

  it("shows the catalogue's texts in place of the built-in defaults, and the badge on the title", () => {
    const { openUrl } = renderScreen();
    expect(screen.getByRole("heading", { name: "Pattern maker is in beta" })).toBeTruthy();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("What would you like to make?Beta");
    fireEvent.click(screen.getByRole("button", { name: "Contact support" }));
    expect(openUrl.mock.calls[0][0]).toMatch(/^https:\/\/[^/]+\/contact$/);
  });

  it("shows remote texts as they are, as text", () => {
    renderScreen(withGroup({ title: "<b>Try it</b>", badge: "" }));
    expect(screen.getByRole("heading", { name: "<b>Try it</b>" })).toBeTruthy();
    expect(screen.getAllByText("Beta")).toHaveLength(2);
  });

  it("is hidden with the badge when beta is off", () => {
    renderScreen(withGroup({ beta: false }));
    expect(screen.queryByText("Pattern maker is in beta")).toBeNull();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("What would you like to make?");
  });

  it("starts folded at 760 pixels high, and refolds when the window is made that low", () => {
    setHeight(760);
    renderScreen();
    const folded = screen.getByRole("button", { name: /Pattern maker is in beta/ });
    expect(folded.getAttribute("aria-expanded")).toBe("false");
    fireEvent.click(folded);
    expect(screen.getByRole("button", { name: "Got it" })).toBeTruthy();
    cleanup();
    setHeight(761);
    renderScreen();
    expect(screen.getByRole("button", { name: "Got it" })).toBeTruthy();
    act(() => {
      setHeight(700);
      window.dispatchEvent(new Event("resize"));
    });
    expect(screen.queryByRole("button", { name: "Got it" })).toBeNull();
  });

  it("stays folded for the rest of the run after Got it", () => {
    const first = renderScreen();
    fireEvent.click(screen.getByRole("button", { name: "Got it" }));
    expect(screen.getByRole("button", { name: /Pattern maker is in beta/ })).toBeTruthy();
    first.view.unmount();
    renderScreen();
    expect(screen.queryByRole("button", { name: "Got it" })).toBeNull();
  });
});
