// The pattern maker's screen records drawn in a real browser: `?record=` an
// engine id whose record has a drawing shows its card, its preview with each
// of its parts outlined, its measurement diagram with each number active and,
// for a garment with sleeves, its right sleeve coloured apart, in every view
// of the record. Not part of the program.
import { createRoot } from "react-dom/client";
import {
  findGarmentEngine,
  highlightOf,
  initialOptions,
  engineInput,
  partsShown,
  RIGHT_SLEEVE,
  screenRecord,
  sectionColor,
  withRightSleeve,
  type GarmentInput,
} from "../../garments";
import { MeasureDiagram, SchematicPreview } from "../../screens/pattern-maker";
import { linenPage, Tile } from "./garment-gallery";

linenPage();

/** What the gallery asks beyond a record's initial options: the hoodie lettered, so its lettering shows. */
const EXTRA: Readonly<Record<string, Partial<GarmentInput>>> = {
  "zip-hood-hoodie": { letterChest: "GO", letterHood: "UP", letterHoodBack: "ACE", letterSleeve: "7" },
};

const record = screenRecord(new URLSearchParams(location.search).get("record") ?? "")!;
const engine = findGarmentEngine(record.engineId)!;
const sizes = engine.sizes.filter((each) => !record.soon?.[each]);
const size = sizes.includes("M") ? "M" : sizes[Math.floor(sizes.length / 2)];
const options = initialOptions(record, size);
const input: GarmentInput = { ...engineInput(record, size, options), ...EXTRA[record.engineId] };
const colours = Object.fromEntries(
  engine.sections.map((section) => [section.id, sectionColor(section.id, engine.sections, {}).hex]),
);
const rightSleeve = { ...colours, [RIGHT_SLEEVE]: "#aa1233" };
const sleeved = engine.sections.some((section) => section.id === "sleeves");
const parts = [
  ...partsShown(record, size, options).map((part) => part.id),
  ...(record.rightSleevePart ? [RIGHT_SLEEVE] : []),
];
const numbers = record.numbers.map(({ n, field }) => ({ n, field }));

function Gallery() {
  const card = `card ${record.cardId} (${record.audience}${record.style ? `, ${record.style}` : ""})`;
  return (
    <main style={{ display: "grid", gridTemplateColumns: "repeat(auto-fill, minmax(220px, 1fr))", gap: 12 }}>
      <Tile caption={card}>
        <SchematicPreview geometry={record.geometry!(input, "front")} colours={colours} label={card} />
      </Tile>
      {record.views.flatMap((view) => {
        const geometry = record.geometry!(input, view);
        const coloured = withRightSleeve(geometry, rightSleeve);
        return [
          ...parts.map((part) => (
            <Tile key={`${view}-${part}`} caption={`${view}, ${part}`}>
              <SchematicPreview
                geometry={part === RIGHT_SLEEVE ? coloured : geometry}
                colours={part === RIGHT_SLEEVE ? rightSleeve : colours}
                highlight={highlightOf(record, part)}
                label={`${view}, ${part}`}
              />
            </Tile>
          )),
          ...numbers.map(({ n, field }) => (
            <Tile key={`${view}-${n}`} caption={`${view}, ${n} ${field}`}>
              <MeasureDiagram
                geometry={geometry}
                numbers={numbers}
                active={n}
                shrink={record.shrinkMarks}
                label={`${view}, measurement ${n}`}
              />
            </Tile>
          )),
          ...(sleeved
            ? [
                <Tile key={`${view}-right-sleeve`} caption={`${view}, right sleeve coloured`}>
                  <SchematicPreview
                    geometry={coloured}
                    colours={rightSleeve}
                    scaleBar
                    scaleLabel="10 in"
                    label={`${view}, right sleeve coloured`}
                  />
                </Tile>,
              ]
            : []),
        ];
      })}
    </main>
  );
}

createRoot(document.body.appendChild(document.createElement("div"))).render(<Gallery />);
