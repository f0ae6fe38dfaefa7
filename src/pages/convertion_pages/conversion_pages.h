#pragma once

class AppRouter;

// Gives each of the twenty conversion routes its page.
void registerConversionPages(AppRouter &router);
