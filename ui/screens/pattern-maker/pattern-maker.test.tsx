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
  return { view, onClose, openUrl, core };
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

  it("goes on to the measurements, whose Next waits with its reason shown; Back returns; Cancel closes", () => {
    const { onClose } = renderScreen();
    expect(screen.getByText("Everything you choose can be changed later in the wizard.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Next: your measurements" }));
    expect(document.activeElement?.textContent).toMatch(/^Your measurements/);
    const steps = screen.getByRole("navigation", { name: "Steps" });
    expect(within(steps).getByText("Varsity jacket")).toBeTruthy();
    expect(within(steps).getByText("Measurements").closest("li")?.getAttribute("aria-current")).toBe("step");
    const next = screen.getByRole("button", { name: "Next: choose colors" }) as HTMLButtonElement;
    expect(next.disabled).toBe(true);
    expect(document.getElementById(next.getAttribute("aria-describedby")!)?.textContent).toBe(
      "The colors and review steps are not in this build yet.",
    );
    expect(screen.getByText("M, classic, 3.5 stitches per inch")).toBeTruthy();
    fireEvent.click(within(steps).getByRole("button", { name: "Back to Garment" }));
    expect(document.activeElement?.textContent).toMatch(/^What would you like to make\?/);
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

describe("the measurements step", () => {
  /** The screen on the measurements step of a card, in the narrow layout (jsdom's window is 1024 wide). */
  function measuring(card = "Varsity jacket") {
    const rendered = renderScreen();
    fireEvent.click(row(card));
    fireEvent.click(screen.getByRole("button", { name: "Next: your measurements" }));
    return rendered;
  }
  const tab = (name: string) => screen.getByRole("tab", { name });

  it("moves between the tabs with the arrow keys, Home and End", () => {
    measuring();
    const list = screen.getByRole("tablist");
    expect(
      within(list)
        .getAllByRole("tab")
        .map((node) => node.textContent),
    ).toEqual(["Fit", "Your stitches", "Where to measure"]);
    for (const [key, name] of [
      ["ArrowRight", "Your stitches"],
      ["End", "Where to measure"],
      ["ArrowRight", "Fit"],
      ["ArrowLeft", "Where to measure"],
      ["Home", "Fit"],
    ]) {
      fireEvent.keyDown(list, { key });
      expect(tab(name).getAttribute("aria-selected")).toBe("true");
      expect(document.activeElement).toBe(tab(name));
    }
    expect(screen.getByRole("tabpanel").textContent).toContain("Fit");
  });

  it("offers an unavailable fit as Coming soon, never picked", () => {
    measuring();
    const snug = screen.getByRole("button", { name: /^Snug/ }) as HTMLButtonElement;
    expect([snug.disabled, snug.textContent?.includes("Coming soon")]).toEqual([true, true]);
    expect(screen.getByRole("button", { name: /^Classic/ }).getAttribute("aria-pressed")).toBe("true");
  });

  it("in swatch mode waits for a count before showing the gauge error, then says so in the finished panel", () => {
    measuring();
    fireEvent.click(tab("Your stitches"));
    fireEvent.click(screen.getByRole("button", { name: "From my swatch" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getAllByText("Enter the counts from your washed swatch.")).toHaveLength(2);
    fireEvent.change(screen.getByLabelText("Stitches in 4 in"), { target: { value: "14" } });
    expect(screen.getByRole("alert").textContent).toBe(
      "Enter the stitches and the rows in 4 in. Both must be more than zero.",
    );
    expect(screen.getByText("Enter valid counts in Your stitches to see the finished size.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Rows in 4 in"), { target: { value: "16" } });
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole("heading", { name: "Your jacket will finish at" })).toBeTruthy();
  });

  it("cuts a lettering text to its maximum and upper-cases it as typed", () => {
    measuring("Zip-up hood hoodie");
    const field = screen.getByLabelText("Chest lettering") as HTMLInputElement;
    fireEvent.change(field, { target: { value: "go team ".repeat(5) } });
    expect(field.value).toBe("GO TEAM ".repeat(4));
    expect(rememberedState()?.options.letterChest).toBe("GO TEAM ".repeat(4));
  });

  it("resets typed values on a size change and brings them back with Undo", () => {
    const { core } = measuring();
    fireEvent.change(screen.getByLabelText(/^Chest/), { target: { value: "44" } });
    fireEvent.click(screen.getByRole("button", { name: "L" }));
    expect(rememberedState()).toMatchObject({ size: "L", typed: {} });
    const toast = core.overlays.getSnapshot().toasts.at(-1)!;
    expect(toast.message).toBe("Measurements reset to L.");
    act(() => toast.action!.run());
    expect(rememberedState()).toMatchObject({ size: "M", typed: { chest: "44" } });
    expect((screen.getByLabelText(/^Chest/) as HTMLInputElement).value).toBe("44");
  });
});
