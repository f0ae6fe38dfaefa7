#pragma once

#include "server/conversion_job.h"

// One handler per built operation; operation_registry.cpp maps the conversions to them.
ConversionReply imageToPdf(const ConversionRequest &request, ConversionJob &job);
// Image to PDF, with a picture that states a resolution from
// `fewestDotsPerInch` up to 1200 given a fitted page of the size it states.
ConversionReply picturesToPdf(const ConversionRequest &request, ConversionJob &job, double fewestDotsPerInch);
ConversionReply pdfToText(const ConversionRequest &request, ConversionJob &job);
ConversionReply documentToImages(const ConversionRequest &request, ConversionJob &job);
ConversionReply docxToPdf(const ConversionRequest &request, ConversionJob &job);
ConversionReply excelToPdf(const ConversionRequest &request, ConversionJob &job);
ConversionReply powerpointToPdf(const ConversionRequest &request, ConversionJob &job);
ConversionReply pdfToWord(const ConversionRequest &request, ConversionJob &job);
ConversionReply pdfToExcel(const ConversionRequest &request, ConversionJob &job);
ConversionReply pdfToPowerpoint(const ConversionRequest &request, ConversionJob &job);
ConversionReply imageToWord(const ConversionRequest &request, ConversionJob &job);
ConversionReply imageToExcel(const ConversionRequest &request, ConversionJob &job);
ConversionReply imageToPowerpoint(const ConversionRequest &request, ConversionJob &job);
ConversionReply imageToText(const ConversionRequest &request, ConversionJob &job);
// A PDF, or pictures made into one, with an invisible text layer over every
// page that showed text without having any.
ConversionReply ocrPdf(const ConversionRequest &request, ConversionJob &job);
