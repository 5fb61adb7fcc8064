// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { EMBROIDERY_TEXT_EN, type EmbroideryInfo } from "../../document";
import { testCore } from "../../shell/tabs/testing/core";
import { EmbroideryNotice } from "./EmbroideryNotice";

afterEach(cleanup);

const info = (over: Partial<EmbroideryInfo>): EmbroideryInfo => ({
  format: "HUS",
  stitchCount: 1234,
  widthMm: 42.5,
  heightMm: 30,
  colorBlocks: 5,
  colorsFromFile: true,
  warnings: [],
  detectedBy: "magic",
  ...over,
});

it.each([
  [
    "a design that names its threads",
    info({}),
    "Husqvarna Viking and Pfaff (HUS) designs are sewing instructions — a path the needle follows — not squares. We drew your design (1,234 stitches, 42.5 × 30 mm as sewn)",
    "This design is sewn in 5 colors, so the chart starts with the same number. The colors come from the design file.",
  ],
  [
    "a design without thread colours, in one colour",
    info({ format: "VIP", colorsFromFile: false, colorBlocks: 1, stitchCount: 12 }),
    "Husqvarna Viking (VIP) designs are sewing instructions — a path the needle follows — not squares. We drew your design (12 stitches,",
    "This design is sewn in 1 color, so the chart starts with the same number. A VIP file doesn't store its colors, so these are stand-ins — change them to your own yarn after you make the chart.",
  ],
])("tells %s as a close copy and where its colours come from", (_case, design, approx, colors) => {
  const { wrap } = testCore({ texts: [EMBROIDERY_TEXT_EN] });
  render(wrap(<EmbroideryNotice info={design} />));
  const notice = screen.getByRole("note", { name: "This is a close copy, not an exact one" });
  const [body, source] = [...notice.querySelectorAll("p")].map((p) => p.textContent);
  expect(body).toContain(approx);
  expect(source).toBe(colors);
  expect(notice.querySelector("button")).toBeNull();
});
