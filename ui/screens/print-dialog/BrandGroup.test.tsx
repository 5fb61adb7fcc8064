// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { normalizeBrand } from "../../shell/settings";
import type { BrandKit } from "../../seller";
import { BrandGroup, type LoadedLogo } from "./BrandGroup";

afterEach(cleanup);

const t = (key: string) => key;
const META = { name: "logo.svg", type: "image/svg+xml", bytes: 900 };
const LOGO = { width: 40, height: 20, data: new Uint8Array(3200) };
const loaded = (picture: typeof LOGO | null): LoadedLogo => ({ state: "done", picture });

function group(
  brand: Partial<BrandKit>,
  watermark: Partial<BrandKit["watermark"]> = {},
  logo = loaded(null),
  coverOn = true,
) {
  const base = normalizeBrand({});
  const kit: BrandKit = { ...base, ...brand, watermark: { ...base.watermark, ...watermark } };
  const onKit = vi.fn();
  const onOpenSettings = vi.fn();
  render(<BrandGroup kit={kit} logo={logo} coverOn={coverOn} onKit={onKit} onOpenSettings={onOpenSettings} t={t} />);
  return { kit, onKit, onOpenSettings };
}

const notes = () => Array.from(document.querySelectorAll("p")).map((p) => p.textContent);

describe("the Your brand group", () => {
  it("without a name or logo offers only Settings", () => {
    const { onOpenSettings } = group({ businessName: "   " });
    expect(notes()).toEqual(["brand.empty"]);
    expect(screen.queryByRole("radiogroup")).toBeNull();
    expect(screen.queryByRole("switch")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "print.more.settings" }));
    expect(onOpenSettings).toHaveBeenCalledTimes(1);
  });

  it("shows the name, writes the placement at once and says when the cover that carries it is off", () => {
    const { onKit, kit } = group(
      { businessName: " Moss & Co ", print: { placement: "cover" } },
      {},
      loaded(null),
      false,
    );
    expect(screen.getByText("Moss & Co").tagName).toBe("STRONG");
    expect((screen.getByRole("radio", { name: /brand\.print\.cover/ }) as HTMLInputElement).checked).toBe(true);
    expect(notes()).toContain("brand.print.where.noCover");
    fireEvent.click(screen.getByRole("radio", { name: /brand\.print\.off/ }));
    expect(onKit).toHaveBeenCalledWith({ ...kit, print: { placement: "off" } });
  });

  it("turns the watermark on and shows its settings only while it is on", () => {
    const { onKit, kit } = group({ businessName: "Moss" });
    expect(screen.queryByText("brand.watermark.settings")).toBeNull();
    fireEvent.click(screen.getByRole("switch", { name: "brand.watermark.on" }));
    expect(onKit).toHaveBeenCalledWith({ ...kit, watermark: { ...kit.watermark, on: true } });
  });

  it("writes the watermark's mark, place, strength in steps of 5 and width", () => {
    const { onKit, kit } = group({ businessName: "Moss", logo: META }, { on: true }, loaded(LOGO));
    fireEvent.click(screen.getByRole("radio", { name: "brand.watermark.use.name" }));
    fireEvent.change(screen.getByLabelText("brand.watermark.position"), { target: { value: "topLeft" } });
    const strength = screen.getByRole("textbox", { name: "brand.watermark.opacity" });
    const width = screen.getByRole("textbox", { name: "brand.watermark.size" });
    fireEvent.change(strength, { target: { value: "42" } });
    fireEvent.blur(strength);
    fireEvent.change(width, { target: { value: "33" } });
    fireEvent.blur(width);
    const written = onKit.mock.calls.map(([next]) => (next as BrandKit).watermark);
    expect(written).toEqual([
      { ...kit.watermark, use: "name" },
      { ...kit.watermark, position: "topLeft" },
      { ...kit.watermark, opacity: 40 },
      { ...kit.watermark, size: 33 },
    ]);
  });

  it.each<[string, Partial<BrandKit>, Partial<BrandKit["watermark"]>, LoadedLogo, string[]]>([
    [
      "the logo asked for and none set",
      { businessName: "Moss" },
      { use: "logo" },
      loaded(null),
      ["brand.watermark.use.noLogo"],
    ],
    [
      "the name asked for, none set, a logo",
      { logo: META },
      { use: "name" },
      loaded(LOGO),
      ["brand.watermark.use.noName"],
    ],
    [
      "the logo asked for while it loads",
      { businessName: "Moss", logo: META },
      { use: "logo" },
      { state: "loading" },
      [],
    ],
    [
      "a logo that cannot be read",
      { businessName: "Moss", logo: META },
      { use: "logo" },
      loaded(null),
      ["brand.logo.error.broken"],
    ],
    ["the mark asked for", { businessName: "Moss", logo: META }, { use: "logo" }, loaded(LOGO), []],
  ])("with %s says so", (_case, brand, watermark, logo, said) => {
    group(brand, { on: true, ...watermark }, logo);
    const shown = notes().filter((note) => note !== "brand.watermark.note" && !note?.startsWith("brand.print."));
    expect(shown).toEqual(said);
  });
});
