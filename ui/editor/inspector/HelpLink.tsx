import { useEditor } from "../view-kit/context";
import { Icon } from "../../shell/components";

/**
 * A link to an online help article: "Help (online)", or compact an
 * information icon named by `labelKey`. Shown only when the application can
 * open links; Space and Enter on it stay with it, not the panel around it.
 */
export function HelpLink({
  article,
  labelKey,
  compact = false,
}: {
  readonly article: string;
  readonly labelKey: string;
  readonly compact?: boolean;
}) {
  const { core } = useEditor();
  const open = core.props.openHelpArticle;
  if (!open) return null;
  const t = core.t;
  return (
    <button
      type="button"
      className="vqe-help-link"
      data-compact={compact || undefined}
      aria-label={compact ? t(labelKey) : undefined}
      title={t(labelKey)}
      onClick={() => open(article)}
      onKeyDown={(e) => {
        if (e.key === " " || e.key === "Enter") e.stopPropagation();
      }}
    >
      {compact ? <Icon name="info" /> : t("help.link")}
    </button>
  );
}
