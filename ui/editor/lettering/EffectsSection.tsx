import { useEffect, useId, useRef } from "react";
import { outlineState, type ShadowDirection, type TextEffectsSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { Choice, Switch } from "../view-kit/option-rows";
import {
  changeTextOutline,
  chooseTextFill,
  setTextEffects,
  textEffectsOf,
  toggleInnerShading,
  toggleShadow,
} from "./effects";

const DIRECTIONS: readonly ShadowDirection[] = ["n", "ne", "e", "se", "s", "sw", "w", "nw"];
const ONE_TO_FIVE = [1, 2, 3, 4, 5].map((n) => [n, String(n)] as const);

/** The effects' summary: the single effect on, "{count} on", or "None". */
function summaryKey(fx: TextEffectsSpec, outlineOn: boolean): { key: string; count?: number } {
  const on = [
    fx.fill?.kind === "gradient" ? "text.effects.gradientFill" : null,
    outlineOn ? "text.effects.outline" : null,
    fx.shadow?.enabled ? "text.effects.shadow" : null,
    fx.innerShading?.enabled ? "text.effects.shading" : null,
  ].filter((k): k is string => k !== null);
  if (on.length === 0) return { key: "text.effects.none" };
  return on.length === 1 ? { key: on[0]! } : { key: "text.effects.count", count: on.length };
}

/**
 * The element of a part of the effects that scrolls into view when it opens
 * (not when the panel shows it already open), so its controls are not left
 * below the panel's fold.
 */
function useRevealOnOpen(open: boolean) {
  const ref = useRef<HTMLDivElement>(null);
  const was = useRef(open);
  useEffect(() => {
    if (open && !was.current) ref.current?.scrollIntoView?.({ block: "nearest" });
    was.current = open;
  }, [open]);
  return ref;
}

/** The palette's colours as a colour menu lists them: the name, with the abbreviation when there is one. */
const paletteChoices = (core: EditorCore): (readonly [number, string])[] =>
  core.pattern.palette.map((e) => [e.key, e.abbrev ? `${e.name} (${e.abbrev})` : e.name] as const);

/** A palette colour, by name. */
function ColorSelect(props: {
  readonly label: string;
  readonly value: number;
  readonly colors: readonly (readonly [number, string])[];
  readonly onChange: (key: number) => void;
}) {
  return (
    <label className="vqe-opt-row">
      <span className="vqe-opt-label">{props.label}</span>
      <select value={props.value} onChange={(e) => props.onChange(Number(e.target.value))}>
        {props.colors.map(([key, name]) => (
          <option key={key} value={key}>
            {name}
          </option>
        ))}
      </select>
    </label>
  );
}

/** The Style tab's outline tile: the "Outline" switch over the simple and the styled outline, with its settings while on. */
export function OutlineTile() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const outline = outlineState({ outlineKey: ui.textSpec.outlineKey, effects: textEffectsOf(core) });
  const colors = paletteChoices(core);
  const outlineRef = useRevealOnOpen(outline.on);
  return (
    <>
      <Switch
        label={t("text.effects.outline")}
        on={outline.on}
        onChange={() => changeTextOutline(core, { on: !outline.on })}
      />
      {outline.on ? (
        <div ref={outlineRef}>
          <ColorSelect
            label={t("text.effects.color")}
            value={outline.key}
            colors={colors}
            onChange={(key) => changeTextOutline(core, { key })}
          />
          <Choice
            label={t("text.effects.thickness")}
            value={outline.width}
            options={ONE_TO_FIVE}
            onChange={(width) => changeTextOutline(core, { width })}
          />
          <Choice
            label={t("text.effects.position")}
            value={outline.position}
            options={[
              ["outside", t("text.effects.outside")],
              ["inside", t("text.effects.inside")],
              ["center", t("text.effects.center")],
            ]}
            onChange={(position) => changeTextOutline(core, { position })}
          />
          <Choice
            label={t("text.effects.corners")}
            value={outline.corners}
            options={[
              ["square", t("text.effects.square")],
              ["rounded", t("text.effects.rounded")],
            ]}
            onChange={(corners) => changeTextOutline(core, { corners })}
          />
        </div>
      ) : null}
    </>
  );
}

/** The Style tab's effects: fill, drop shadow and inner shading, each applied at once (the outline is its own tile). */
export function EffectsSection() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const open = ui.textEffectsOpen;
  const bodyId = useId();
  const fx = textEffectsOf(core);
  const outline = outlineState({ outlineKey: ui.textSpec.outlineKey, effects: fx });
  const summary = summaryKey(fx, outline.on);
  const colors = paletteChoices(core);
  const shadow = fx.shadow;
  const shading = fx.innerShading;
  const bodyRef = useRevealOnOpen(open);
  const shadowRef = useRevealOnOpen(!!shadow?.enabled);
  const shadingRef = useRevealOnOpen(!!shading?.enabled);
  return (
    <section className="vqe-text-effects">
      <button
        type="button"
        aria-expanded={open}
        aria-controls={bodyId}
        onClick={() => core.store.set({ textEffectsOpen: !open })}
      >
        <span>{t("text.effects.title")}</span>
        <span className="vqe-text-effects-summary">{t(summary.key, { count: summary.count ?? 0 })}</span>
      </button>
      {open ? (
        <div id={bodyId} ref={bodyRef}>
          <Choice
            label={t("text.effects.fill")}
            value={fx.fill?.kind === "gradient" ? "gradient" : "solid"}
            options={[
              ["solid", t("text.effects.solid")],
              ["gradient", t("text.effects.gradient")],
            ]}
            onChange={(v) => chooseTextFill(core, v)}
          />
          <Switch
            label={t("text.effects.shadow")}
            on={!!shadow?.enabled}
            onChange={() => toggleShadow(core, !shadow?.enabled)}
          />
          {shadow?.enabled ? (
            <div ref={shadowRef}>
              <ColorSelect
                label={t("text.effects.color")}
                value={shadow.key}
                colors={colors}
                onChange={(key) => setTextEffects(core, { ...fx, shadow: { ...shadow, key } })}
              />
              <Choice
                label={t("text.effects.direction")}
                value={shadow.direction}
                options={DIRECTIONS.map((d) => [d, d.toUpperCase()] as const)}
                onChange={(direction) => setTextEffects(core, { ...fx, shadow: { ...shadow, direction } })}
              />
              <Choice
                label={t("text.effects.distance")}
                value={shadow.distance}
                options={ONE_TO_FIVE}
                onChange={(distance) => setTextEffects(core, { ...fx, shadow: { ...shadow, distance } })}
              />
              <Switch
                label={t("text.effects.soft")}
                on={shadow.soft}
                onChange={() =>
                  setTextEffects(core, {
                    ...fx,
                    shadow: { ...shadow, soft: !shadow.soft, softKey: shadow.softKey || shadow.key },
                  })
                }
              />
              {shadow.soft ? (
                <ColorSelect
                  label={t("text.effects.softColor")}
                  value={shadow.softKey ?? 0}
                  colors={colors}
                  onChange={(softKey) => setTextEffects(core, { ...fx, shadow: { ...shadow, softKey } })}
                />
              ) : null}
            </div>
          ) : null}
          <Switch
            label={t("text.effects.shading")}
            on={!!shading?.enabled}
            onChange={() => toggleInnerShading(core, !shading?.enabled)}
          />
          {shading?.enabled ? (
            <div ref={shadingRef}>
              <ColorSelect
                label={t("text.effects.highlight")}
                value={shading.highlightKey}
                colors={colors}
                onChange={(highlightKey) => setTextEffects(core, { ...fx, innerShading: { ...shading, highlightKey } })}
              />
              <ColorSelect
                label={t("text.effects.shade")}
                value={shading.shadeKey}
                colors={colors}
                onChange={(shadeKey) => setTextEffects(core, { ...fx, innerShading: { ...shading, shadeKey } })}
              />
            </div>
          ) : null}
        </div>
      ) : null}
    </section>
  );
}
