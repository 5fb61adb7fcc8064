// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { dressLayers, mensPulloverLayers, womensJacketLayers } from "../../../garments";
import { MeasureDiagram, SchematicPreview } from "../index";

afterEach(cleanup);

const pullover = mensPulloverLayers({ size: "M" });
const colours = { body: "#20334a", sleeves: "#c0392b", hem: "#dddddd" };

const fillOf = (container: HTMLElement, layer: string) =>
  container.querySelector(`[data-layer="${layer}"] path`)!.getAttribute("fill");

describe("the schematic preview", () => {
  it("draws plain without any texture pattern", () => {
    const { container } = render(<SchematicPreview geometry={pullover} colours={colours} plain label="Pullover" />);
    expect(container.querySelector("pattern")).toBeNull();
    expect(fillOf(container, "body")).toBe("var(--color-panel-raised)");
    expect(fillOf(container, "hem")).toBe("var(--color-control-fill)");
  });

  it("fills the knitted parts with a texture of their colour and the ribs flat", () => {
    const { container } = render(<SchematicPreview geometry={pullover} colours={colours} label="Pullover" />);
    const patterns = [...container.querySelectorAll("pattern")];
    expect(patterns.map((p) => p.querySelector("rect")!.getAttribute("fill"))).toEqual(["#c0392b", "#20334a"]);
    expect(fillOf(container, "body")).toBe(`url(#${patterns[1].id})`);
    expect(fillOf(container, "hem")).toBe("#dddddd");
    // The cuffs have no colour of their own: the body's.
    expect(fillOf(container, "cuff_1")).toBe("#20334a");
  });

  it("gives a dress's texture the rounded stitch and its stroke, other garments the bands alone", () => {
    const dress = dressLayers("fit-flare-dress-womens", { size: "M" });
    const { container } = render(
      <>
        <SchematicPreview geometry={dress} colours={{ body: "#24696b" }} label="Dress" />
        <SchematicPreview geometry={pullover} colours={colours} label="Pullover" />
      </>,
    );
    const [withStitch, without] = [...container.querySelectorAll("svg")];
    const patterns = (svg: Element) => [...svg.querySelectorAll("pattern")];
    expect(patterns(withStitch).length).toBeGreaterThan(0);
    expect(patterns(withStitch).every((p) => p.querySelector("ellipse") && p.querySelector("path"))).toBe(true);
    expect(patterns(without).some((p) => p.querySelector("ellipse, path"))).toBe(false);
  });

  it("keeps each drawing's textures its own when two share a page", () => {
    const { container } = render(
      <>
        <SchematicPreview geometry={pullover} colours={colours} label="One" />
        <SchematicPreview geometry={pullover} colours={{ body: "#336633" }} label="Two" />
      </>,
    );
    const [one, two] = [...container.querySelectorAll("svg")];
    const refs = (svg: Element) =>
      [...svg.querySelectorAll("path[fill^='url(']")].map((p) => p.getAttribute("fill")!.slice(5, -1));
    const own = (svg: Element) => new Set([...svg.querySelectorAll("pattern")].map((p) => p.id));
    for (const svg of [one, two]) for (const id of refs(svg)) expect(own(svg)).toContain(id);
    expect([...own(one)].some((id) => own(two).has(id))).toBe(false);
  });

  it("never takes a colour that could reach outside the drawing", () => {
    const { container } = render(
      <SchematicPreview
        geometry={pullover}
        colours={{ body: "#20334a", sleeves: "url(https://x/y.svg#a)", hem: "var(--x)" }}
        label="P"
      />,
    );
    expect(container.innerHTML).not.toMatch(/https:|var\(--x\)/);
    expect(fillOf(container, "hem")).toBe("#20334a");
  });

  it("outlines the highlighted sections in the accent colour, dashed", () => {
    const { container } = render(
      <SchematicPreview geometry={pullover} colours={colours} highlight={["cuffs"]} label="P" />,
    );
    const outlined = [...container.querySelectorAll("[data-highlight]")];
    expect(outlined.map((p) => p.getAttribute("data-highlight"))).toEqual(["cuff_-1", "cuff_1"]);
    expect(outlined[0].getAttribute("stroke-dasharray")).toBe("7 5");
  });

  it("draws the jacket's snaps, slits and, from the back, its name zone", () => {
    const front = render(<SchematicPreview geometry={womensJacketLayers({ size: "M" })} colours={colours} label="J" />);
    expect(front.container.querySelectorAll("[data-snap]")).toHaveLength(7);
    expect(front.container.querySelector("[data-zone]")).toBeNull();
    const back = render(
      <SchematicPreview geometry={womensJacketLayers({ size: "M" }, { view: "back" })} colours={colours} label="J" />,
    );
    expect(back.container.querySelector("[data-zone]")).not.toBeNull();
  });
});

describe("the zippers and the name zone", () => {
  const zipped = {
    ...pullover,
    zippers: [
      {
        path: [
          [0, 1],
          [0, 20],
        ] as [number, number][],
        halfWidth: 0.2,
        color: "url(#steal)",
        pull: [0, 20] as [number, number],
      },
    ],
    zone: { cx: 0, cy: 15, w: 10, h: 6 },
  };

  it("draws tape, teeth in a safe colour and the pull, and the zone in a contrast of the body", () => {
    const { container } = render(<SchematicPreview geometry={zipped} colours={{ body: "#20334a" }} label="Z" />);
    const [tape, teeth] = [...container.querySelectorAll("[data-zipper] path")];
    expect(tape.getAttribute("stroke")).toBe("#2b2722");
    expect(tape.getAttribute("stroke-width")).toBe("0.4");
    expect(teeth.getAttribute("stroke")).toBe("#20334a");
    expect(teeth.getAttribute("stroke-dasharray")).toBe("0.063 0.077");
    expect(container.querySelectorAll("[data-zipper] rect")).toHaveLength(2);
    const zone = container.querySelector("[data-zone]")!;
    expect(zone.getAttribute("stroke")).not.toBe("#20334a");
    expect(zone.getAttribute("stroke-dasharray")).toBe("6 5");
  });
});

describe("the measurement diagram", () => {
  const numbers = [
    { n: 1, field: "chest" },
    { n: 2, field: "hips" },
    { n: 3, field: "waist" },
    { n: 6, field: "neckToWrist" },
  ];

  it("numbers each measurement that has a mark, the active one in the accent colour", () => {
    const { container } = render(<MeasureDiagram geometry={pullover} numbers={numbers} active={2} label="Measure" />);
    const chips = [...container.querySelectorAll("[data-chip]")];
    // The pullover has no waist: its number is left out.
    expect(chips.map((chip) => chip.textContent)).toEqual(["1", "2", "6"]);
    expect(container.querySelector("[data-chip][data-active] rect")!.getAttribute("fill")).toBe("var(--color-accent)");
    expect(container.querySelector("pattern")).toBeNull();
    const activeLine = container.querySelector("g[data-active] path")!;
    expect(activeLine.getAttribute("stroke-width")).toBe("3");
  });

  it("draws nothing numbered for a geometry without anchors", () => {
    const { anchors: _, ...bare } = pullover;
    const { container } = render(<MeasureDiagram geometry={bare} numbers={numbers} label="Measure" />);
    expect(container.querySelectorAll("[data-chip]")).toHaveLength(0);
  });
});
