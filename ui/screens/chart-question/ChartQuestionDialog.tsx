import { useRef, useState, type KeyboardEvent } from "react";
import { Icon, PrimaryButton } from "../../shell/components";
import { DialogFrame, type ChartOrPictureAnswer } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import "./chart-question.css";

type Choice = Exclude<ChartOrPictureAnswer, "cancel">;

const CHOICES: readonly {
  readonly id: Choice;
  readonly icon: string;
  readonly label: string;
  readonly desc: string;
}[] = [
  {
    id: "chart",
    icon: "grid-3x3",
    label: "chartPhoto.question.asChart",
    desc: "chartPhoto.question.asChartDesc",
  },
  { id: "picture", icon: "images", label: "chartPhoto.question.asPicture", desc: "chartPhoto.question.asPictureDesc" },
];

export interface ChartQuestionDialogProps {
  /** The picture's file name, shown under the title. */
  readonly fileName: string;
  /** Answers the question (and closes the dialog); closing it answers "cancel". */
  readonly resolve: (answer: ChartOrPictureAnswer) => void;
  readonly t: Translate;
}

/**
 * Asked when a picture that came in looks like a photo of a printed chart:
 * bring the chart in square by square, or make a new chart from the
 * picture. The chart is chosen at first; Continue answers the choice.
 */
export function ChartQuestionDialog({ fileName, resolve, t }: ChartQuestionDialogProps) {
  const [choice, setChoice] = useState<Choice>("chart");
  const tiles = useRef<(HTMLButtonElement | null)[]>([]);
  const chartTile = useRef<HTMLButtonElement | null>(null);
  const chosen = CHOICES.findIndex((c) => c.id === choice);

  // The arrow keys move the choice between the tiles, as in any radio group.
  const onKeyDown = (event: KeyboardEvent) => {
    const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[event.key];
    if (!step) return;
    event.preventDefault();
    const next = (chosen + step + CHOICES.length) % CHOICES.length;
    setChoice(CHOICES[next].id);
    tiles.current[next]?.focus();
  };

  return (
    <DialogFrame
      title={t("chartPhoto.question.title")}
      description={fileName}
      onClose={() => resolve("cancel")}
      closeLabel={t("action.close")}
      initialFocus={chartTile}
      footer={<PrimaryButton onClick={() => resolve(choice)}>{t("chartPhoto.question.continue")}</PrimaryButton>}
    >
      <div className="vq-cquestion" role="radiogroup" aria-label={t("chartPhoto.question.title")} onKeyDown={onKeyDown}>
        {CHOICES.map((c, i) => (
          <button
            key={c.id}
            ref={(element) => {
              tiles.current[i] = element;
              if (c.id === "chart") chartTile.current = element;
            }}
            type="button"
            role="radio"
            aria-checked={choice === c.id}
            tabIndex={choice === c.id ? 0 : -1}
            data-selected={choice === c.id || undefined}
            className="vq-card vq-card--interactive vq-cquestion__tile"
            onClick={() => setChoice(c.id)}
          >
            <Icon name={c.icon} />
            <span className="vq-cquestion__text">
              <span className="vq-cquestion__label">
                {t(c.label)}
                {c.id === "chart" && choice === "chart" && (
                  <span className="vq-tag">{t("chartPhoto.question.looksLikeChart")}</span>
                )}
              </span>
              <span className="vq-cquestion__desc">{t(c.desc)}</span>
            </span>
          </button>
        ))}
      </div>
      <p className="vq-cquestion__note">{t("chartPhoto.rights")}</p>
      <p className="vq-cquestion__note">{t("chartPhoto.offline")}</p>
    </DialogFrame>
  );
}
