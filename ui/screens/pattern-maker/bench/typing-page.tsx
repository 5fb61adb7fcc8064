// The benchmark's page: the measurements step of the men's varsity jacket,
// size L, in the window's layout with the screen's own styles; a chest typed
// on call is timed to the painted frame that shows the finished panel's new
// chest, and the same derivation can be run on its own, outside React.
import { useState } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { findGarmentEngine, screenRecord } from "../../../garments";
import { themeById, THEME_TOKENS } from "../../../shell/theme";
import { createTranslator } from "../../../shell/text";
import { MeasureStep } from "../MeasureStep";
import { derive, GeometryMemory } from "../state/derive";
import { garmentInput } from "../state/input";
import { lengthText } from "../state/lengths";
import { typeField } from "../state/measure";
import { initialState } from "../state/state";
import type { PatternMakerState } from "../state/types";
import { PATTERN_MAKER_TEXT_EN } from "../text.en";
import { useDerivation } from "../useDerivation";
import "../pattern-maker.css";

const linen = themeById("linen")!;
for (const token of THEME_TOKENS) {
  document.documentElement.style.setProperty(
    `--color-${token.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`,
    linen.tokens[token]!,
  );
}
document.documentElement.style.setProperty("--u", "1px");

const ENGINE = "varsity-jacket-mens";
const engine = findGarmentEngine(ENGINE)!;
const record = screenRecord(ENGINE)!;
const t = createTranslator(PATTERN_MAKER_TEXT_EN);
const start = initialState(engine, { step: "measure", size: "L", cardId: "varsity" });

function Step() {
  const [state, setState] = useState<PatternMakerState>(start);
  const { derived } = useDerivation(state);
  if (!derived) return null;
  return (
    <MeasureStep
      state={state}
      derived={derived}
      engine={engine}
      record={record}
      t={t}
      onChange={(update) => setState(update)}
      onPickAudience={() => undefined}
      onPickStyle={() => undefined}
      onSize={() => undefined}
    />
  );
}

const host = document.body.appendChild(document.createElement("div"));
host.style.cssText = "display:flex;flex-direction:column;width:100vw;height:100vh";
flushSync(() => createRoot(host).render(<Step />));

const chestField = () =>
  [...host.querySelectorAll("input")].find(
    (input) => input.id && host.querySelector(`label[for="${input.id}"]`)?.textContent?.startsWith("Chest"),
  )!;
const finishedChest = () => host.querySelector(".vq-pm-finished__row dt")?.textContent ?? "";
const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

/** The finished chest the derivation gives for a typed chest, worked out outside React. */
const derivedChest = (text: string) => {
  const state = typeField(start, "chest", text);
  const derived = derive(
    state,
    engine,
    record,
    { input: garmentInput(state, record), pending: false },
    new GeometryMemory(),
  );
  return derived.finished ? `${lengthText(derived.finished.chestCircumference, state.unit)} in` : "";
};

const page = window as unknown as Record<string, unknown>;
page.typeChest = async (text: string) => {
  const field = chestField();
  const before = finishedChest();
  const started = performance.now();
  setValue.call(field, text);
  field.dispatchEvent(new Event("input", { bubbles: true }));
  while (finishedChest() === before) await new Promise((resolve) => setTimeout(resolve, 0));
  await painted();
  return {
    ms: performance.now() - started,
    shown: finishedChest(),
    wide: host.querySelector(".vq-pm-measure--wide") !== null,
  };
};
page.deriveChest = (text: string) => {
  const started = performance.now();
  const shown = derivedChest(text);
  return { ms: performance.now() - started, shown };
};
