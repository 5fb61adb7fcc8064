export { helpArticles, type HelpArticle, type HelpSlug } from "./articles";
export { helpHomeUrl, helpArticleUrl, helpSearchUrl, privacyUrl, openSourceUrl, openHelp, openSourceNotices, SERVICE_ORIGIN } from "./links";
export { versionLabel } from "./version-label";
export { AboutDialog } from "./AboutDialog";
export { HELP_TEXT_EN } from "./text.en";
