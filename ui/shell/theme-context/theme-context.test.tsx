// @vitest-environment jsdom
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { act, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultSettings, type SettingsRecord } from "../settings";
import { themeById, type CompleteTheme, type Theme } from "../theme";
import { applyTheme, markVariantFor, renderThemeFor, themeFor, useAppliedTheme, useTheme } from ".";
import { builtInThemesCss } from "./themes-css";

const base = defaultSettings("en-US");
const withAppearance = (appearance: Partial<SettingsRecord["appearance"]>): SettingsRecord => ({
  ...base,
  appearance: { ...base.appearance, ...appearance },
});
const builtIn = (id: string) => themeById(id) as CompleteTheme;

// A custom theme with a dark panel, stored as if it were light.
const darkCustom: Theme = {
  schemaVersion: 1,
  id: "night-owl",
  name: "Night owl",
  basedOn: "linen",
  mode: "light",
  tokens: { bg: "#101418", panel: "#182028", accent: "#E0A030", ink: "#F4F4F4" },
};

describe("the active theme", () => {
  it.each([
    ["high contrast wins over following dark", { highContrast: true, follow: "dark" as const }, true, "high-contrast"],
    ["the system switching to dark", { follow: "system" as const }, true, "charcoal"],
    ["the system staying light", { follow: "system" as const }, false, "linen"],
    [
      "a dark slot naming no theme falls back to charcoal",
      { follow: "dark" as const, darkTheme: "gone" },
      false,
      "charcoal",
    ],
    [
      "a light slot naming no theme falls back to linen",
      { follow: "light" as const, lightTheme: "gone" },
      true,
      "linen",
    ],
    [
      "a light slot naming a dark theme shows it",
      { follow: "light" as const, lightTheme: "midnight" },
      false,
      "midnight",
    ],
  ])("%s", (_name, appearance, systemDark, id) => {
    expect(themeFor(withAppearance(appearance), systemDark).id).toBe(id);
  });

  it("completes a custom theme from its colours; the panel decides its mode", () => {
    const settings = withAppearance({ follow: "dark", darkTheme: "night-owl", customThemes: [darkCustom] });
    const theme = themeFor(settings, false);
    expect(theme).toMatchObject({ id: "night-owl", name: "Night owl", mode: "dark", basedOn: "charcoal" });
    expect(theme.tokens.ink).toBe("#F4F4F4");
    expect(theme.tokens.chartBackdrop).toBe(builtIn("charcoal").tokens.chartBackdrop);
  });
});

describe("applying a theme to the root element", () => {
  const settings = withAppearance({ uiScale: 1.5, reduceMotion: true, largePointer: true, customThemes: [darkCustom] });

  it("writes a custom theme inline and a built-in one through data-theme only", () => {
    const root = document.createElement("div");
    const custom = themeFor(
      withAppearance({ follow: "dark", darkTheme: "night-owl", customThemes: [darkCustom] }),
      false,
    );
    applyTheme(root, custom, settings, "touch");
    const inline = () => Array.from(root.style).filter((p) => p.startsWith("--color-"));
    expect(inline()).toHaveLength(36);
    expect(root.style.getPropertyValue("--color-panel-raised")).toBe(custom.tokens.panelRaised);
    expect(root.style.getPropertyValue("--color-no-stitch-wash")).toBe(custom.tokens.noStitchWash);
    expect(root.style.getPropertyValue("color-scheme")).toBe("dark");
    expect(root.dataset).toMatchObject({ theme: "custom", density: "touch", motion: "reduced", pointer: "large" });
    expect(root.style.getPropertyValue("--ui-scale")).toBe("1.5");

    applyTheme(root, builtIn("sage"), base, "comfortable");
    expect(inline()).toEqual([]);
    expect(root.style.getPropertyValue("color-scheme")).toBe("");
    expect(root.dataset).toMatchObject({ theme: "sage", density: "comfortable", pointer: "normal" });
    expect(root.hasAttribute("data-motion")).toBe(false);
    expect(root.style.getPropertyValue("--ui-scale")).toBe("1");
  });
});

describe("the renderer's colours and the mark", () => {
  it("maps tokens onto the renderer's colours", () => {
    const t = builtIn("linen").tokens;
    expect(renderThemeFor(builtIn("linen"))).toMatchObject({
      selectionFill: t.selection,
      hoverOutline: t.ink,
      rulerBackground: t.chartBackdrop,
      rulerInk: t.muted,
      rulerTick: t.gridLineMajor,
      cellCursor: t.focusRing,
      reviewMark: t.accent,
      reviewFlag: t.warning,
    });
  });

  it.each([
    ["high-contrast", "black"],
    ["charcoal", "reversed"],
    ["linen", "color"],
  ])("%s shows the %s mark", (id, variant) => {
    expect(markVariantFor(builtIn(id))).toBe(variant);
  });
});

describe("the style sheet of the built-in themes", () => {
  it("is the one written from the theme table", () => {
    const sheet = readFileSync(join(import.meta.dirname, "themes.css"), "utf8");
    expect(sheet).toBe(builtInThemesCss());
  });
});

describe("the applied theme while the program runs", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("follows the system turning dark at once, and sets the window's colour", async () => {
    const listeners = new Set<() => void>();
    const query = {
      matches: false,
      addEventListener: (_: string, l: () => void) => listeners.add(l),
      removeEventListener: (_: string, l: () => void) => listeners.delete(l),
    };
    vi.stubGlobal("matchMedia", () => query);
    const colors: string[] = [];
    const root = document.createElement("div");
    const target = { root, setBackgroundColor: async (c: string) => void colors.push(c) };
    function Probe() {
      const theme = useAppliedTheme(base, false, target);
      return <span>{theme.id}</span>;
    }
    const view = render(<Probe />);
    expect(root.dataset.theme).toBe("linen");
    query.matches = true;
    act(() => listeners.forEach((l) => l()));
    expect(view.container.textContent).toBe("charcoal");
    expect(root.dataset.theme).toBe("charcoal");
    expect(colors).toEqual([builtIn("linen").tokens.panel, builtIn("charcoal").tokens.bg]);
  });

  it("offers linen outside the frame", () => {
    function Reader() {
      return <span>{useTheme().id}</span>;
    }
    expect(render(<Reader />).container.textContent).toBe("linen");
  });
});
