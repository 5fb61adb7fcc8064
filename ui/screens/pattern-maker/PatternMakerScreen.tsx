// The pattern maker in the start tab: the screen's state (remembered for
// the next opening in this run), the title of the step with its line, the
// beta notice, the step, and its footer. A failure while drawing shows a
// panel with "Back" instead of the screen.
import { Component, useCallback, useEffect, useId, useRef, useState, type ReactNode } from "react";
import { hiddenLineIds, libraryWithout } from "../../document/yarn-library";
import { Button, PrimaryButton } from "../../shell/components";
import { useCore, useSettings } from "../../shell/core";
import type { Translate } from "../../shell/text";
import { BetaNotice, useBetaGroup, useBetaText, useRemoteFlags } from "./BetaNotice";
import { GarmentStep } from "./GarmentStep";
import { betaOn } from "./state/beta";
import { garmentFooter } from "./state/flow";
import { rememberedState, rememberState } from "./state/memory";
import { openingState, pickCard } from "./state/state";
import type { PatternMakerState } from "./state/types";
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

  useEffect(() => rememberState(state), [state]);
  // Each step's title takes the focus when the step is shown.
  useEffect(() => heading.current?.focus({ preventScroll: true }), [state?.step]);

  const onPick = useCallback(
    (cardId: string) => setState((current) => current && pickCard(current, cardId, library)),
    [library],
  );

  const footer = garmentFooter();
  return (
    <div className="vq-pm" data-step={state?.step ?? "garment"}>
      <div className="vq-pm__body">
        <header className="vq-pm__titles">
          <h1 ref={heading} tabIndex={-1} data-view-heading="">
            {t("pm.garment.title")}
            {beta && <span className="vq-pm-badge">{betaText("badge")}</span>}
          </h1>
          <p className="vq-pm__sub">{t("pm.garment.sub")}</p>
        </header>
        <BetaNotice />
        {state ? (
          <GarmentStep state={state} t={t} library={library} onPick={onPick} />
        ) : (
          <p className="vq-pm-empty">{t("pm.garment.empty")}</p>
        )}
      </div>
      <footer className="vq-pm__foot">
        <Button onClick={onClose}>{t("pm.cancel")}</Button>
        <p className="vq-pm__note">{t(footer.note.key, footer.note.vars)}</p>
        <div className="vq-pm__next">
          {footer.primary.reasonKey && (
            <p id={reasonId} className="vq-pm__reason">
              {t(footer.primary.reasonKey)}
            </p>
          )}
          <PrimaryButton
            disabled={!footer.primary.enabled}
            aria-describedby={footer.primary.reasonKey ? reasonId : undefined}
          >
            {t(footer.primary.labelKey)}
          </PrimaryButton>
        </div>
      </footer>
    </div>
  );
}
