import { useEffect, useState } from "react";
import type { GradientFill } from "../../document";
import { useEditor } from "../view-kit/context";
import { Choice } from "../view-kit/option-rows";
import { MAX_STEPS, MIN_STEPS, stepCount, type GradientDraft } from "./colors";

const TYPES: readonly GradientFill["type"][] = ["linear", "radial", "angle", "reflected", "diamond"];
const BLENDS: readonly GradientFill["blend"][] = ["bands", "dither", "confetti"];

/** "Colors": a slider and a number field; the slider applies once it is let go, so a drag is one change. */
function StepsRow({
  value,
  onApply,
  label,
}: {
  readonly value: number;
  readonly onApply: (steps: number) => void;
  readonly label: string;
}) {
  const [shown, setShown] = useState(value);
  useEffect(() => setShown(value), [value]);
  const apply = (v: number): void => {
    if (Number.isFinite(v) && v !== value) onApply(Math.min(MAX_STEPS, Math.max(MIN_STEPS, Math.round(v))));
  };
  return (
    <label className="vqe-opt-row">
      <span className="vqe-opt-label">{label}</span>
      <input
        type="range"
        min={MIN_STEPS}
        max={MAX_STEPS}
        step={1}
        value={shown}
        aria-label={label}
        onChange={(e) => setShown(Number(e.target.value))}
        onPointerUp={() => apply(shown)}
        onKeyUp={() => apply(shown)}
        onBlur={() => apply(shown)}
      />
      <input
        type="number"
        min={MIN_STEPS}
        max={MAX_STEPS}
        value={shown}
        aria-label={label}
        onChange={(e) => apply(Number(e.target.value))}
      />
    </label>
  );
}

/** The type, colour count, edge and reverse of a gradient (the panel's and the editor's). */
export function GradientSettings({
  gradient,
  apply,
}: {
  readonly gradient: GradientDraft;
  readonly apply: (patch: Partial<GradientDraft>) => void;
}) {
  const { core } = useEditor();
  const t = core.t;
  return (
    <>
      <Choice
        label={t("gradient.type")}
        value={gradient.type}
        options={TYPES.map((v) => [v, t(`gradient.type.${v}`)] as const)}
        onChange={(type) => apply({ type })}
      />
      <StepsRow label={t("gradient.colors")} value={stepCount(gradient)} onApply={(steps) => apply({ steps })} />
      <Choice
        label={t("gradient.edge")}
        value={gradient.blend}
        options={BLENDS.map((v) => [v, t(`gradient.blend.${v}`)] as const)}
        onChange={(blend) => apply({ blend })}
      />
      <label className="vqe-opt-row vqe-switch">
        <span>{t("gradient.reverse")}</span>
        <input
          type="checkbox"
          checked={gradient.reverse === true}
          onChange={() => apply({ reverse: gradient.reverse ? undefined : true })}
        />
      </label>
    </>
  );
}
