// The help center's addresses, its article index and opening them in the
// system's browser: the links the palette, the application commands and the
// editor's help buttons share.
export { helpArticles, type HelpArticle, type HelpSlug } from "./articles";
export {
  helpHomeUrl,
  helpArticleUrl,
  helpSearchUrl,
  privacyUrl,
  openSourceUrl,
  contactUrl,
  openHelp,
  openSourceNotices,
  SERVICE_ORIGIN,
} from "./links";
export { HELP_LINKS_TEXT_EN } from "./text.en";
