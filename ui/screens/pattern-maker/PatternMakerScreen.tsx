// The pattern maker in the start tab: the screen's state (remembered for
// the next opening in this run) and its live derivation, the step header,
// the title of the step with its line, the beta notice, the step, and its
// footer. A failure while drawing shows a panel with "Back" instead of the
// screen.
import { Component, useCallback, useEffect, useId, useRef, useState, type ReactNode } from "react";
import { hiddenLineIds, libraryWithout } from "../../document/yarn-library";
import { Button, PrimaryButton } from "../../shell/components";
import { useCore, useSettings } from "../../shell/core";
import type { Translate } from "../../shell/text";
import { BetaNotice, useBetaGroup, useBetaText, useRemoteFlags } from "./BetaNotice";
import { GarmentStep } from "./GarmentStep";
import { sizeName } from "./MeasureParts";
import { useDerivation } from "./useDerivation";
import { MeasureStep } from "./MeasureStep";
import { betaOn } from "./state/beta";
import { garmentFooter, measureFooter, type Footer } from "./state/flow";
import { rememberedState, rememberState } from "./state/memory";
import {
  cardAvailable,
  changeSize,
  openingState,
  pickAudience,
  pickCard,
  pickStyle,
  type Changed,
} from "./state/state";
import type { PatternMakerState, PatternMakerStep } from "./state/types";

import "./pattern-maker.css";

export interface PatternMakerScreenProps {
  readonly tabId: string;
  /** Back to the start tab's previous view. */
  readonly onClose: () => void;
}

interface BoundaryProps {
  readonly t: Translate;
  readonly log: { error(event: string, fields?: Readonly<Record<string, string>>): void };
  readonly onBack: () => void;
  readonly children: ReactNode;
}

/** Draws the screen until it fails while drawing; then the failure panel with "Back". */
class RenderFailure extends Component<BoundaryProps, { readonly failed: boolean }> {
  override state = { failed: false };
  static getDerivedStateFromError() {
    return { failed: true };
  }
  override componentDidCatch(error: unknown): void {
    this.props.log.error("patternMaker.renderFailed", { name: error instanceof Error ? error.name : "unknown" });
  }
  override render(): ReactNode {
    const { t, onBack } = this.props;
    if (!this.state.failed) return this.props.children;
    return (
      <div className="vq-pm-failure" role="alert">
        <h1>{t("pm.failure.title")}</h1>
        <p>{t("pm.failure.text")}</p>
        <Button onClick={onBack}>{t("pm.back")}</Button>
      </div>
    );
  }
}

export function PatternMakerScreen(props: PatternMakerScreenProps) {
  const core = useCore();
  return (
    <RenderFailure t={core.t} log={core.log} onBack={props.onClose}>
      <Screen {...props} />
    </RenderFailure>
  );
}

const STEPS: readonly PatternMakerStep[] = ["garment", "measure", "colors", "review"];

/** The steps numbered 1 to 4, the done ones buttons back to them, and the garment's name beside them. */
function StepHeader(props: {
  readonly t: Translate;
  readonly step: PatternMakerStep;
  readonly context: string;
  readonly onStep: (step: PatternMakerStep) => void;
}) {
  const { t, step } = props;
  const at = STEPS.indexOf(step);
  return (
    <nav className="vq-pm-steps" aria-label={t("pm.steps.label")}>
      <ol>
        {STEPS.map((entry, i) => (
          <li key={entry} aria-current={entry === step ? "step" : undefined} data-done={i < at || undefined}>
            {i < at ? (
              <button
                type="button"
                aria-label={t("pm.step.backTo", { step: t(`pm.step.${entry}`) })}
                onClick={() => props.onStep(entry)}
              >
                <span className="vq-pm-steps__n">{i + 1}</span>
                {t(`pm.step.${entry}`)}
              </button>
            ) : (
              <span>
                <span className="vq-pm-steps__n">{i + 1}</span>
                {t(`pm.step.${entry}`)}
              </span>
            )}
          </li>
        ))}
      </ol>
      <p className="vq-pm-steps__context">{props.context}</p>
    </nav>
  );
}

function Screen({ onClose }: PatternMakerScreenProps) {
  const core = useCore();
  const { t } = core;
  const units = useSettings().editor.units;
  const library = libraryWithout(hiddenLineIds(useRemoteFlags().yarnLibrary));
  const [state, setState] = useState<PatternMakerState | null>(() => openingState(rememberedState(), units, library));
  const heading = useRef<HTMLHeadingElement>(null);
  const reasonId = useId();
  const beta = betaOn(useBetaGroup());
  const betaText = useBetaText();
  const { engine, record, derived } = useDerivation(state);

  useEffect(() => rememberState(state), [state]);
  // Each step's title takes the focus when the step is shown.
  useEffect(() => heading.current?.focus({ preventScroll: true }), [state?.step]);

  const onPick = useCallback(
    (cardId: string) => setState((current) => current && pickCard(current, cardId, library)),
    [library],
  );
  const onChange = useCallback(
    (update: (current: PatternMakerState) => PatternMakerState) => setState((current) => current && update(current)),
    [],
  );
  /** A change that may reset typed values: applied, and told with Undo when it did. */
  const changed = (change: (current: PatternMakerState) => Changed) => {
    if (!state) return;
    const { state: next, reset } = change(state);
    setState(next);
    if (reset)
      core.overlays.showToast({
        message: t(reset.key, reset.vars),
        action: { label: t("toast.undo"), run: () => setState(reset.undo) },
      });
  };
  const toStep = (step: PatternMakerStep) => setState((current) => current && { ...current, step });

  const step = state?.step ?? "garment";
  const measuring = step !== "garment" && state && engine && record && derived;
  const noun = record ? t(`pm.garment.${record.key}.noun`) : "";
  const footer: Footer = measuring
    ? measureFooter(state, derived, {
        size: sizeName(t, record, state.size),
        fit: t(record.fitWords?.[state.fit] ?? `pm.fit.${state.fit}.short`),
        houseStitchesPer4in: engine.defaultGauge.stitchesPer4in,
      })
    : garmentFooter(state !== null && state.cardId !== null && cardAvailable(state.cardId));
  const blocked = !footer.primary.enabled || footer.primary.reasonKey !== undefined;
  return (
    <div className="vq-pm" data-step={step}>
      <div className="vq-pm__body">
        {measuring && <StepHeader t={t} step={step} context={t(`pm.garment.${record.key}.name`)} onStep={toStep} />}
        <header className="vq-pm__titles">
          <h1 ref={heading} tabIndex={-1} data-view-heading="">
            {t(`pm.${step}.title`)}
            {beta && <span className="vq-pm-badge">{betaText("badge")}</span>}
          </h1>
          <p className="vq-pm__sub">{t(`pm.${step}.sub`, { noun })}</p>
        </header>
        {measuring ? (
          <MeasureStep
            state={state}
            derived={derived}
            engine={engine}
            record={record}
            t={t}
            onChange={onChange}
            onPickAudience={(engineId, audience) =>
              changed((current) => pickAudience(current, engineId, audience, library))
            }
            onPickStyle={(engineId) => onChange((current) => pickStyle(current, engineId, library))}
            onSize={(size, name) => changed((current) => changeSize(current, size, name))}
          />
        ) : (
          <>
            <BetaNotice />
            {state ? (
              <GarmentStep state={state} t={t} library={library} onPick={onPick} />
            ) : (
              <p className="vq-pm-empty">{t("pm.garment.empty")}</p>
            )}
          </>
        )}
      </div>
      <footer className="vq-pm__foot">
        {footer.back === "cancel" ? (
          <Button onClick={onClose}>{t("pm.cancel")}</Button>
        ) : (
          <Button onClick={() => toStep(footer.back as PatternMakerStep)}>{t("pm.back")}</Button>
        )}
        <p className="vq-pm__note">
          {t(footer.note.key, {
            ...footer.note.vars,
            ...(footer.note.vars?.field && { field: t(footer.note.vars.field) }),
          })}
        </p>
        <div className="vq-pm__next">
          {footer.primary.reasonKey && (
            <p id={reasonId} className="vq-pm__reason">
              {t(footer.primary.reasonKey)}
            </p>
          )}
          <PrimaryButton
            disabled={blocked}
            aria-describedby={footer.primary.reasonKey ? reasonId : undefined}
            onClick={() => step === "garment" && toStep("measure")}
          >
            {t(footer.primary.labelKey)}
          </PrimaryButton>
        </div>
      </footer>
    </div>
  );
}
